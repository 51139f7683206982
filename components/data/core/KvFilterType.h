#pragma once
// The comparison kinds of filter conditions, shared by the filter edits and the SQL text builders.
enum TFilterType : int {
    ftEsit = 0,
    ftKucuk,
    ftBuyuk,
    ftEsitDegil,
    ftKucukEsit,
    ftBuyukEsit,
    ftLike1,
    ftNotLike1,
    ftLike2,
    ftNotLike2,
    ftIsNull,
    ftIsNotNull,
    ftEmpty,
};
