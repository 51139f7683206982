#pragma once
// Pieces of the grid layout files that the grid and its tests share: colour texts of the
// ".agr" files and the records of the older binary layout files.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <optional>

namespace kv::gridlayout {

// A colour as the layout files write it: a colour constant name ("clRed", "clWindow") or "$"
// and eight hexadecimal digits of the BGR value. An invalid colour stands for ownName, the
// colour the grid uses of its own ("clWindow" for backgrounds, "clWindowText" for fonts).
QString colorToText(const QColor &color, const QString &ownName);
// The colour of a colour text. The system colour whose role is ownRole gives an invalid colour
// (the grid's own); other system colours give the application palette's colour. A text that
// is neither a name nor a number gives nullopt.
std::optional<QColor> colorFromText(const QString &text, QPalette::ColorRole ownRole);
// The same for a 32-bit colour value of the older files.
QColor colorFromValue(quint32 value, QPalette::ColorRole ownRole);
quint32 colorValue(const QColor &color, quint32 own);

// Font style bits of the older files: 1 bold, 2 italic, 4 underline, 8 strike-out.
void applyFontStyle(QFont &font, quint8 style);
quint8 fontStyle(const QFont &font);

// One record of an older layout file: 492 bytes per grid column in column order, no header.
// Integers little-endian; a short string is a length byte and up to 50 bytes of the system
// code page (51 bytes); colours are 32-bit values ($00BBGGRR or system colours $FF0000nn).
//   0 title font name (51)   51 pad   52 title font size (u16)   54 title font style (u8)
//   55 pad   56 title font colour (u32)   60 title background (u32)   64 title caption (51)
//   115 font name (51)   166 font size (u16)   168 font colour (u32)   172 font style (u8)
//   173 pad (3)   176 background (u32)   180 width (i32)   184 visible (u8)
//   185 field name (51)   236 read-only (u8)   237 button style (u8: 0 auto, 1 ellipsis, 2 none)
//   238 unused (254)
struct OldLayoutRecord {
    static constexpr int Size = 492;

    QString TitleFontName;
    quint16 TitleFontSize = 8;
    quint8 TitleFontStyle = 0;
    quint32 TitleFontColor = 0xFF000008;
    quint32 TitleColor = 0xFF00000F;
    QString TitleCaption;
    QString FontName;
    quint16 FontSize = 8;
    quint32 FontColor = 0xFF000008;
    quint8 FontStyle = 0;
    quint32 Color = 0xFF000005;
    qint32 Width = 64;
    bool Visible = true;
    QString FieldName;
    bool ReadOnly = false;
    quint8 ButtonStyle = 0;

    // nullopt when the bytes are not a record (too short, a string longer than 50 bytes).
    static std::optional<OldLayoutRecord> fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;
};

} // namespace kv::gridlayout
