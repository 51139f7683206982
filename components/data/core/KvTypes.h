#pragma once
// The types every tier of the library shares: the database kind that selects the SQL dialect,
// the kind of date a filter edit stands for, and the window messages of the library. Lower
// units include this header instead of the general component's.
#include <QEvent>
#include <QObject>

namespace KvTypes {
Q_NAMESPACE
enum TDatabaseType : quint8 { dbtFirebird = 0, dbtSQLServer = 1 };
Q_ENUM_NS(TDatabaseType)
enum TFiltreDateType : quint8 { dtTimeStamp = 0, dtDateOrTime = 1 };
Q_ENUM_NS(TFiltreDateType)
} // namespace KvTypes

// The enumerations keep the global names the library's users write (dbtFirebird, ...); the
// namespace exists only so that Qt's meta-object system knows them.
using KvTypes::TDatabaseType;
using KvTypes::dbtFirebird;
using KvTypes::dbtSQLServer;
using KvTypes::TFiltreDateType;
using KvTypes::dtTimeStamp;
using KvTypes::dtDateOrTime;

// Window message numbers of the library, delivered as custom Qt events of the same number.
enum KvMessage : int {
    KV_MSG_FORM_PREPARED = 5120,
    KV_MSG_FORM_REACTIVATED = 5121,
    KV_MSG_FORM_SHOWN = 5142,
    KV_MSG_NOTIFY = 5143,
    KV_MSG_SKIN_SETTINGS = 5144,
};

// A posted window message: number and its two parameters.
class KvWindowMessage : public QEvent
{
public:
    KvWindowMessage(int msg, quintptr wParam, quintptr lParam)
        : QEvent(QEvent::Type(msg)), WParam(wParam), LParam(lParam) {}
    quintptr WParam;
    quintptr LParam;
};
