#pragma once
// What the two image controls share.
#include <QRect>
#include <QSize>

namespace kv::image {
// The picture's place in a control: shrunk proportionally when asked, centred when asked.
QRect placeOf(QSize picture, const QRect &area, bool shrink, bool center);
} // namespace kv::image
