/*
 * Builds SQL condition fragments from filter edits. Each GetFilterCode gives either an empty
 * string (the filter asks for nothing) or text beginning with a space, most often " AND ...", so
 * the fragments of several edits can be appended one after another. Text filters go through
 * BuildFilterCode: the typed text is split at a separator, each piece becomes a condition from a
 * template chosen by TFilterType, and the conditions are joined. Date, calc and time edits compare
 * a single value using an operator chosen by TDateFilterType. When a date edit is paired with a
 * time edit, the date edit carries the time and the time edit gives nothing.
 */
#include "KvFiltreEdit.h"

#include "KvDateValue.h"
#include "KvSQLMarkers.h"

#include <QRegularExpression>

#include <cmath>

// Indexed by TFilterType. In each template v1 is the field, v2 the value's literal text, v3 is
// left empty and v4 is a space for some upper types. For example, "v1=v3'v2'v4" with NAME and ABC
// gives NAME='ABC'.
const QStringList StringFilterTemplates{
    QStringLiteral("v1=v3'v2'v4"),
    QStringLiteral("v1<v3'v2'v4"),
    QStringLiteral("v1>v3'v2'v4"),
    QStringLiteral("v1<>v3'v2'v4"),
    QStringLiteral("v1<=v3'v2'v4"),
    QStringLiteral("v1>=v3'v2'v4"),
    QStringLiteral("v1 STARTING WITH v3'v2#004 #004'v4"),
    QStringLiteral("(v1 NOT STARTING WITH v3'v2#004 #004'v4 OR v1 IS NULL)"),
    QStringLiteral("v1 LIKE v3'%v2%'v4"),
    QStringLiteral("(v1 NOT LIKE v3'%v2%'v4 OR v1 IS NULL)"),
    QStringLiteral("v1 IS NULL"),
    QStringLiteral("v1 IS NOT NULL"),
    QStringLiteral("COALESCE(v1,'') = ''"),
};

// Indexed by TFilterType like the string templates; the first %s is the field, the second the
// value.
const QStringList NumericFilterTemplates{
    QStringLiteral("%s=%s"),        QStringLiteral("%s<%s"),        QStringLiteral("%s>%s"),
    QStringLiteral("%s<>%s"),       QStringLiteral("%s<=%s"),       QStringLiteral("%s>=%s"),
    QStringLiteral("%s LIKE %s"),   QStringLiteral("%s NOT LIKE %s"), QStringLiteral("%s LIKE %s"),
    QStringLiteral("%s NOT LIKE %s"),
};

// Indexed by month minus one.
const QStringList SQLMonthNames{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};

namespace {

// Date and time texts of the filter literals: 5.Mar.2012 and 10.5.0 (Firebird) or 10:5:0.
// Empty for a value that holds no date or time (such a filter asks for nothing).
QString filterDateText(double date)
{
    const QDate d = kvValueToDate(date);
    if (!d.isValid())
        return QString();
    // No zero padding: 5 March 2012 gives "5.Mar.2012".
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(SQLMonthNames.at(d.month() - 1)).arg(d.year());
}

QString filterTimeText(double time, TDatabaseType databaseType)
{
    const QTime t = kvValueToTime(time);
    if (!t.isValid())
        return QString();
    // 10:05:00 gives "10.5.0" when databaseType is dbtFirebird, else "10:5:0".
    const QChar separator = databaseType == dbtFirebird ? QLatin1Char('.') : QLatin1Char(':');
    return QString::number(t.hour()) + separator + QString::number(t.minute()) + separator
           + QString::number(t.second());
}

// Indexed by TDateFilterType values 0 to 5.
const QStringList ComparisonOperators{QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                      QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};

// Fills placeholders in one pass over the template: text put in is never read again, so a
// value holding "v2" or "%s" stays as typed.
QString fillTemplate(const QString &pattern, const QList<QPair<QString, QString>> &values,
                     Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    QString result;
    qsizetype i = 0;
    while (i < pattern.size()) {
        bool replaced = false;
        // Placeholders are tried in list order and the first match wins. For example,
        // "v1=v3'v2'v4" with v1=A, v2=x and v3 and v4 empty gives A='x'.
        for (const auto &[placeholder, value] : values) {
            if (QStringView(pattern).mid(i, placeholder.size()).compare(placeholder, cs) == 0) {
                result += value;
                i += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            result += pattern.at(i++);
    }
    return result;
}

// "%s" places filled in order.
QString formatTwo(const QString &pattern, const QString &first, const QString &second)
{
    // Expects exactly two "%s" in the pattern: "%s>=%s" with ID and 5 gives ID>=5.
    const qsizetype a = pattern.indexOf(QLatin1String("%s"));
    const qsizetype b = pattern.indexOf(QLatin1String("%s"), a + 2);
    return pattern.left(a) + first + pattern.mid(a + 2, b - a - 2) + second + pattern.mid(b + 2);
}

QString quotedLiteral(const QString &text)
{
    return QLatin1Char('\'') + KvSqlLiteralText(text) + QLatin1Char('\'');
}

// A number typed into an integer filter: digits, an optional sign and decimals.
bool isNumberPiece(const QString &piece)
{
    // Matches "-5" and " 3.25 " (trimmed first) but not "1e3", ".5" or "5.".
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return number.match(piece.trimmed()).hasMatch();
}

QStringList filterPieces(const QString &text, QChar separator)
{
    QStringList pieces;
    // Pieces that are blank are dropped while the others stay untrimmed: "1;;2" split at ';' gives
    // "1" and "2".
    for (const QString &piece : text.split(separator))
        if (!piece.trimmed().isEmpty())
            pieces << piece;
    return pieces;
}

QString valueCondition(const QString &field, const QString &value, TKvFFieldType fieldType, TFilterType filterType,
                       TKVFSQLUpperType upperType)
{
    if (fieldType == KvEditTypes::ftInteger) {
        const QString &pattern = NumericFilterTemplates.at(filterType);
        // Comparison types up to ftBuyukEsit put the number in bare. The types up to ftNotLike1
        // get a prefix pattern ('5%'), and the remaining types get a contains pattern ('%5%').
        if (filterType <= ftBuyukEsit)
            return formatTwo(pattern, field, value);
        if (filterType <= ftNotLike1)
            return formatTwo(pattern, field, quotedLiteral(value + QLatin1Char('%')));
        return formatTwo(pattern, field, quotedLiteral(QLatin1Char('%') + value + QLatin1Char('%')));
    }
    const bool blankAfter = upperType == sutSART || upperType == sutVTSART;
    return fillTemplate(StringFilterTemplates.at(filterType), {{QStringLiteral("v1"), field},
                                                               {QStringLiteral("v2"), KvSqlLiteralText(value)},
                                                               {QStringLiteral("v3"), QString()},
                                                               {QStringLiteral("v4"), blankAfter ? QStringLiteral(" ") : QString()}});
}

// The operator of a comparing filter type; empty for any other value (one read from a
// settings file may be anything), and such a filter asks for nothing.
QString comparisonOf(TDateFilterType type)
{
    // QStringList::value gives an empty string for any index out of range, negatives included.
    return ComparisonOperators.value(int(type));
}

// The three fragments that do not look at the value. "Empty" on a date or time field is a
// NULL test (such a field has no zero to compare with).
bool nullFragment(const QString &field, TDateFilterType type, bool dateOrTime, QString &fragment)
{
    switch (type) {
    case dftIsNull:
        fragment = QStringLiteral(" AND ") + field + QStringLiteral(" IS NULL");
        return true;
    case dftIsNotNull:
        fragment = QStringLiteral(" AND ") + field + QStringLiteral(" IS NOT NULL");
        return true;
    case dftEmpty:
        // For a numeric field "AMOUNT", dftEmpty gives " AND COALESCE(AMOUNT,0)=0".
        fragment = dateOrTime ? QStringLiteral(" AND ") + field + QStringLiteral(" IS NULL")
                              : QStringLiteral(" AND COALESCE(") + field + QStringLiteral(",0)=0");
        return true;
    default:
        return false;
    }
}

QString fieldOf(const QString &argument, const QString &own)
{
    return argument.isEmpty() ? own : argument;
}

} // namespace

bool TKvFiltreValueFields::RequestedField(const QString &FieldName, const QString &FiltreGrubu, QString &field) const
{
    // The field is chosen before the group test: the argument wins when it is not empty. The
    // result is true only when the group matches and the field is not blank.
    field = fieldOf(FieldName, F_FieldName);
    return F_FiltreGrubu == FiltreGrubu && !field.trimmed().isEmpty();
}

// ---- pure operations --------------------------------------------------------------------

bool IsNumeric(const QString &text)
{
    // Leading spaces are allowed, trailing ones are not; "1.", ".5" and "2e-3" match.
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]*)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

QString BuildFilterCode(const QString &Field, const QString &Text, QChar Separator, const QString &Collate,
                        TKvFFieldType FieldType, TFilterType FilterType, TKVFSQLUpperType UpperType)
{
    Q_UNUSED(Collate);
    // The type may come from a settings file: one that names no filter asks for nothing.
    if (Field.trimmed().isEmpty() || FilterType < ftEsit || FilterType > ftEmpty)
        return QString();
    // These three types ignore the text: NAME gives " AND NAME IS NULL".
    if (FilterType == ftIsNull || FilterType == ftIsNotNull || FilterType == ftEmpty)
        return QStringLiteral(" AND ") + fillTemplate(StringFilterTemplates.at(FilterType), {{QStringLiteral("v1"), Field}});

    QStringList conditions;
    for (const QString &piece : filterPieces(Text, Separator)) {
        // With "5;x;7", only the conditions for 5 and 7 are built.
        if (FieldType == KvEditTypes::ftInteger && !isNumberPiece(piece))
            continue; // only numbers reach an integer condition
        conditions << valueCondition(Field, piece, FieldType, FilterType, UpperType);
    }
    if (conditions.isEmpty())
        return QString();
    if (conditions.size() == 1)
        return QStringLiteral(" AND ") + conditions.first();
    // Negated types need every piece to hold. For example, ftEsitDegil with "A;B" gives " AND
    // (N<>'A' AND N<>'B')"; every other type joins with OR.
    const bool allMustHold = FilterType == ftEsitDegil || FilterType == ftNotLike1 || FilterType == ftNotLike2;
    const QString joiner = allMustHold ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    return QStringLiteral(" AND (") + conditions.join(joiner) + QLatin1Char(')');
}

// ---- TKvFiltreEdit --------------------------------------------------------------------------

TKvFiltreEdit::TKvFiltreEdit(QWidget *parent) : TKvBtnEdit(parent)
{
    SetShowButton(false);
    SetButtonWidth(0);
}

QString TKvFiltreEdit::GetTanim() const
{
    return QStringLiteral("KORVANTU TKvFiltreEdit\r\nKorvantu\r\n29.06.2005");
}

QString TKvFiltreEdit::GetFilterCode(const QString &FieldName, const QString &FiltreGrubu) const
{
    if (F_FiltreGrubu != FiltreGrubu)
        return QString();
    const QString typed = text();
    // A custom code wins when both it and the typed text are non-blank. %c becomes " COLLATE "
    // plus F_Collate (or nothing), %v becomes the whole typed text, matched case-insensitively.
    if (!F_SQLCode.trimmed().isEmpty() && !typed.trimmed().isEmpty()) {
        if (F_FieldType == KvEditTypes::ftInteger) {
            const QStringList pieces = filterPieces(typed, F_Ayirac);
            // For an integer field every piece must be a number, else the filter asks for nothing.
            if (pieces.isEmpty() || !std::all_of(pieces.begin(), pieces.end(), isNumberPiece))
                return QString(); // the template gets numbers only
        }
        const QString collate = F_Collate.trimmed().isEmpty() ? QString() : QStringLiteral(" COLLATE ") + F_Collate;
        return QLatin1Char(' ') + fillTemplate(F_SQLCode, {{QStringLiteral("%c"), collate},
                                                           {QStringLiteral("%v"), KvSqlLiteralText(typed)}},
                                               Qt::CaseInsensitive);
    }
    // Without a custom code, the field argument overrides F_FieldName when it is not empty.
    return BuildFilterCode(fieldOf(FieldName, F_FieldName), typed, F_Ayirac, F_Collate, F_FieldType, F_FilterType,
                           F_UpperType);
}

void TKvFiltreEdit::KeyPress(QChar &key)
{
    TKvBtnEdit::KeyPress(key);
    // Only digits, Backspace and Enter survive for an integer field; every other typed character
    // is swallowed.
    if (F_FieldType != KvEditTypes::ftInteger || key.isNull())
        return;
    const char16_t c = key.unicode();
    if (c != KvKey::Backspace && c != KvKey::Enter && !(c >= u'0' && c <= u'9'))
        key = QChar();
}

void TKvFiltreEdit::Change()
{
    // Pasted and copied text stays as it is: an integer filter asks only for its pieces that
    // are numbers (a pasted -5 stays -5), see BuildFilterCode.
    TKvBtnEdit::Change();
    // The paired edit, when there is one, mirrors every change of the text.
    if (m_syncEdit)
        m_syncEdit->SetText(text());
}

// ---- TKvFiltreDateEdit --------------------------------------------------------------------

TKvFiltreDateEdit::TKvFiltreDateEdit(QWidget *parent) : TsDateEdit(parent)
{
    F_FieldType = dtTimeStamp;
}

TKvFiltreTimeEdit *TKvFiltreDateEdit::TimeEdit() const
{
    // Null when no edit is set or the set object is not a TKvFiltreTimeEdit.
    return qobject_cast<TKvFiltreTimeEdit *>(m_timeEdit.data());
}

void TKvFiltreDateEdit::SetTimeEdit(TKvFiltreTimeEdit *edit)
{
    m_timeEdit = edit;
}

QString TKvFiltreDateEdit::GetTanim() const
{
    return QStringLiteral("KORVANTU TKvFiltreDateEdit\r\nKorvantu\r\n29.06.2005");
}

QString TKvFiltreDateEdit::GetFilterCode(const QString &FieldName, const QString &FiltreGrubu) const
{
    QString field;
    if (!RequestedField(FieldName, FiltreGrubu, field))
        return QString();
    const TKvFiltreTimeEdit *timeEdit = TimeEdit();
    // A time of 1.0 counts as no time given.
    const bool timeGiven = timeEdit && timeEdit->GetTime() != 1.0;
    // Without a time, a timestamp field is cut to its day so it compares with a plain date. When
    // F_DatabaseType is dbtFirebird, F becomes CAST(CAST(F AS DATE) AS TIMESTAMP); otherwise it
    // becomes the DATEADD/DATEDIFF form.
    if (!timeGiven && F_FieldType == dtTimeStamp)
        field = F_DatabaseType == dbtFirebird ? QStringLiteral("CAST(CAST(%1 AS DATE) AS TIMESTAMP)").arg(field)
                                              : QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,%1),0)").arg(field);
    QString fragment;
    // The null types are answered before the date is read, so they work with an empty text.
    if (nullFragment(field, F_FilterType, true, fragment))
        return fragment;
    const double date = Date();
    const QString comparison = comparisonOf(F_FilterType);
    // Date() is 0 when the text holds no date, so such a filter asks for nothing.
    if (date <= 0 || comparison.isEmpty())
        return QString();
    const QString dateText = filterDateText(date);
    if (dateText.isEmpty())
        return QString();
    if (timeGiven) {
        const QString timeText = filterTimeText(timeEdit->GetTime(), F_DatabaseType);
        if (timeText.isEmpty())
            return QString();
        // For example, " AND F >='5.Mar.2012 10:5:0'" when F_DatabaseType is not dbtFirebird.
        return QStringLiteral(" AND ") + field + QLatin1Char(' ') + comparison + QLatin1Char('\'') + dateText
               + QLatin1Char(' ') + timeText + QLatin1Char('\'');
    }
    return QStringLiteral(" AND ") + field + comparison + QLatin1Char('\'') + dateText + QLatin1Char('\'');
}

// ---- TKvFiltreCalcEdit --------------------------------------------------------------------

QString TKvFiltreCalcEdit::GetTanim() const
{
    return QStringLiteral("KORVANTU TKvFiltreCalcEdit\r\nKorvantu\r\n29.06.2005");
}

QString TKvFiltreCalcEdit::GetFilterCode(const QString &FieldName, const QString &FiltreGrubu) const
{
    QString field;
    if (!RequestedField(FieldName, FiltreGrubu, field))
        return QString();
    QString fragment;
    if (nullFragment(field, F_FilterType, false, fragment))
        return fragment;
    const double value = Value();
    const QString comparison = comparisonOf(F_FilterType);
    // A zero or non-finite value asks for nothing; the others are written with up to 15
    // significant digits.
    if (value == 0 || !std::isfinite(value) || comparison.isEmpty())
        return QString();
    return QStringLiteral(" AND ") + field + comparison + QString::number(value, 'g', 15);
}

// ---- TKvFiltreTimeEdit --------------------------------------------------------------------

QString TKvFiltreTimeEdit::GetTanim() const
{
    return QStringLiteral("KORVANTU TKvFiltreTimeEdit\r\nKorvantu\r\n22.09.2008");
}

QString TKvFiltreTimeEdit::GetFilterCode(const QString &FieldName, const QString &FiltreGrubu) const
{
    QString field;
    if (!RequestedField(FieldName, FiltreGrubu, field))
        return QString();
    const double time = GetTime();
    // A timestamp field not already wrapped in CAST or CONVERT is put between #005 markers.
    if (F_FieldType == dtTimeStamp && !field.contains(QLatin1String("CAST"))
        && !field.contains(QLatin1String("CONVERT")))
        field = QStringLiteral("#005") + field + QStringLiteral("#005");
    if (m_dateEdit)
        return QString(); // the paired date filter carries the time
    QString fragment;
    if (nullFragment(field, F_FilterType, true, fragment))
        return fragment;
    const QString comparison = comparisonOf(F_FilterType);
    // A time of 1.0 means no time was given.
    const QString timeText = time == 1.0 ? QString() : filterTimeText(time, F_DatabaseType);
    if (comparison.isEmpty() || timeText.isEmpty())
        return QString();
    return QStringLiteral(" AND ") + field + comparison + QLatin1Char('\'') + timeText + QLatin1Char('\'');
}
