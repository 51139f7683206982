#pragma once
// What every fuzz target shares: the application object some parsers need, a private
// temporary folder, and a way to fail a property so libFuzzer keeps the input.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kvfuzz {

// Creates the process's QApplication once, on the offscreen platform, with a private
// settings and temporary folder; later calls do nothing.
void ensureApplication();

// A folder of its own for this process, made on first use and removed at exit.
QString scratchFolder();

// The input as bytes.
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Reports a broken property with both sides and aborts, so libFuzzer saves the input.
[[noreturn]] void propertyFailed(const char *what, const QString &expected, const QString &actual);

inline void check(bool holds, const char *what, const QString &expected = {}, const QString &actual = {})
{
    if (!holds)
        propertyFailed(what, expected, actual);
}

} // namespace kvfuzz
