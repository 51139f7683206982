#pragma once
// The filter edit controls of a data window's filter panel: text, date, number and time
// filters. Each is bound to one field by name and turns what the user entered into one
// condition fragment of an SQL WHERE clause (" AND ..."), empty when it asks for nothing.
// Parts that differ between Firebird and SQL Server are written as dialect markers or chosen
// by the control's database type. Typed text never leaves its SQL literal: apostrophes are
// doubled and typed dialect markers are split so the queries do not take them as markers.
#include "KvBtnEdit.h"
#include "KvCalcEdit.h"
#include "KvDateEdit.h"
#include "KvEdit.h"
#include "KvFilterSource.h"
#include "KvFilterType.h"
#include "KvTimeEdit.h"
#include "KvTypes.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace KvFiltreTypes {
Q_NAMESPACE
enum TDateFilterType : quint8 {
    dftEsit = 0,
    dftKucuk,
    dftBuyuk,
    dftEsitDegil,
    dftKucukEsit,
    dftBuyukEsit,
    dftIsNull,
    dftIsNotNull,
    dftEmpty,
};
Q_ENUM_NS(TDateFilterType)
enum TKVFSQLUpperType : quint8 { sutYok = 0, sutVT, sutSART, sutVTSART };
Q_ENUM_NS(TKVFSQLUpperType)
} // namespace KvFiltreTypes
// The enumerations keep the global names the library's users write (dftEsit, sutVTSART, ...);
// the namespace exists only so that Qt's meta-object system knows them.
using KvFiltreTypes::TDateFilterType;
using KvFiltreTypes::dftEsit;
using KvFiltreTypes::dftKucuk;
using KvFiltreTypes::dftBuyuk;
using KvFiltreTypes::dftEsitDegil;
using KvFiltreTypes::dftKucukEsit;
using KvFiltreTypes::dftBuyukEsit;
using KvFiltreTypes::dftIsNull;
using KvFiltreTypes::dftIsNotNull;
using KvFiltreTypes::dftEmpty;
using KvFiltreTypes::TKVFSQLUpperType;
using KvFiltreTypes::sutYok;
using KvFiltreTypes::sutVT;
using KvFiltreTypes::sutSART;
using KvFiltreTypes::sutVTSART;

extern const QStringList StringFilterTemplates;  // by TFilterType, placeholders v1..v4
extern const QStringList NumericFilterTemplates; // by TFilterType 0..9, two "%s"
extern const QStringList SQLMonthNames;          // "Jan".."Dec"

// True when the whole text is a floating-point number by the platform's rules (leading
// blanks, sign, digits with at most one ".", exponent; no trailing blanks).
bool IsNumeric(const QString &text);

// The condition fragment of a text filter on Field (see TKvFiltreEdit); empty for a blank
// field and for a FilterType outside ftEsit..ftEmpty (a value from a settings file).
QString BuildFilterCode(const QString &Field, const QString &Text, QChar Separator, const QString &Collate,
                        TKvFFieldType FieldType, TFilterType FilterType, TKVFSQLUpperType UpperType);

class TKvFiltreEdit : public TKvBtnEdit, public KvFilterSource
{
    Q_OBJECT
    Q_INTERFACES(KvFilterSource)
    Q_PROPERTY(QString F_FieldName MEMBER F_FieldName)
    Q_PROPERTY(TKvFFieldType F_FieldType MEMBER F_FieldType)
    Q_PROPERTY(TFilterType F_FilterType MEMBER F_FilterType)
    Q_PROPERTY(bool F_Customized MEMBER F_Customized)
    Q_PROPERTY(QChar F_Ayirac MEMBER F_Ayirac)
    Q_PROPERTY(QLabel *F_Label READ GetLabel WRITE SetLabel)
    Q_PROPERTY(QString F_Collate MEMBER F_Collate)
    Q_PROPERTY(QString F_SQLCode MEMBER F_SQLCode)
    Q_PROPERTY(TKVFSQLUpperType F_UpperType MEMBER F_UpperType)
    Q_PROPERTY(QString F_FiltreGrubu MEMBER F_FiltreGrubu)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(TKvFiltreEdit *SyncEdit READ SyncEdit WRITE SetSyncEdit)

public:
    explicit TKvFiltreEdit(QWidget *parent = nullptr);

    QString F_FieldName;
    TKvFFieldType F_FieldType = FtString;
    TFilterType F_FilterType = ftEsit;
    bool F_Customized = false;
    QChar F_Ayirac = u',';
    QString F_Collate;
    QString F_SQLCode;
    TKVFSQLUpperType F_UpperType = sutVTSART;
    QString F_FiltreGrubu;

    // The label and the synchronised edit are not owned; each reads null when none is set or
    // it has gone away.
    QLabel *GetLabel() const { return m_label; }
    void SetLabel(QLabel *label) { m_label = label; }
    TKvFiltreEdit *SyncEdit() const { return m_syncEdit; }
    void SetSyncEdit(TKvFiltreEdit *edit) { m_syncEdit = edit; }
    QString About() const { return QStringLiteral("s1.03"); }
    void SetAbout(const QString &) {}

    Q_INVOKABLE QString GetFilterCode(const QString &FieldName, const QString &FiltreGrubu) const;
    QString FilterFragment(const QString &FiltreGrubu) const override { return GetFilterCode(QString(), FiltreGrubu); }
    void ClearFilter() override { setText(QString()); }
    QString GetTanim() const override;

protected:
    void KeyPress(QChar &key) override;
    void Change() override;

private:
    QPointer<QLabel> m_label;
    QPointer<TKvFiltreEdit> m_syncEdit;
};

// What the date, number and time filters share: the field, the comparison, the group.
class TKvFiltreValueFields
{
public:
    QString F_FieldName;
    TDateFilterType F_FilterType = dftEsit;
    bool F_Customized = false;
    QString F_FiltreGrubu;

protected:
    // The field a request for a fragment is about: the field-name argument, or F_FieldName
    // when that is empty. False when the request asks for another group or the field is blank.
    bool RequestedField(const QString &FieldName, const QString &FiltreGrubu, QString &field) const;
};

class TKvFiltreTimeEdit;

class TKvFiltreDateEdit : public TsDateEdit, public TKvFiltreValueFields, public KvFilterSource
{
    Q_OBJECT
    Q_INTERFACES(KvFilterSource)
    Q_PROPERTY(QString F_FieldName MEMBER F_FieldName)
    Q_PROPERTY(TDateFilterType F_FilterType MEMBER F_FilterType)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(bool F_Customized MEMBER F_Customized)
    Q_PROPERTY(TKvFiltreTimeEdit *F_KvFltTimeEdit READ TimeEdit WRITE SetTimeEdit)
    Q_PROPERTY(QString F_FiltreGrubu MEMBER F_FiltreGrubu)
    Q_PROPERTY(TFiltreDateType F_FieldType MEMBER F_FieldType)
    Q_PROPERTY(QString F_KvRaporText MEMBER F_KvRaporText)

public:
    explicit TKvFiltreDateEdit(QWidget *parent = nullptr);

    TFiltreDateType F_FieldType = dtTimeStamp;
    QString F_KvRaporText;
    TDatabaseType F_DatabaseType = dbtFirebird;

    // The time edit of the same field; not owned, null when none is set or it has gone away.
    TKvFiltreTimeEdit *TimeEdit() const;
    void SetTimeEdit(TKvFiltreTimeEdit *edit);
    QString About() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString &) {}

    Q_INVOKABLE QString GetFilterCode(const QString &FieldName, const QString &FiltreGrubu) const;
    QString FilterFragment(const QString &FiltreGrubu) const override { return GetFilterCode(QString(), FiltreGrubu); }
    void ClearFilter() override { SetDate(0); }
    Q_INVOKABLE QString GetTanim() const;

private:
    QPointer<QObject> m_timeEdit;
};

class TKvFiltreCalcEdit : public TKvCalcEdit, public TKvFiltreValueFields, public KvFilterSource
{
    Q_OBJECT
    Q_INTERFACES(KvFilterSource)
    Q_PROPERTY(QString F_FieldName MEMBER F_FieldName)
    Q_PROPERTY(TDateFilterType F_FilterType MEMBER F_FilterType)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(bool F_Customized MEMBER F_Customized)
    Q_PROPERTY(QString F_FiltreGrubu MEMBER F_FiltreGrubu)

public:
    explicit TKvFiltreCalcEdit(QWidget *parent = nullptr) : TKvCalcEdit(parent) {}

    QString About() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString &) {}

    Q_INVOKABLE QString GetFilterCode(const QString &FieldName, const QString &FiltreGrubu) const;
    QString FilterFragment(const QString &FiltreGrubu) const override { return GetFilterCode(QString(), FiltreGrubu); }
    void ClearFilter() override { SetValue(0); }
    Q_INVOKABLE QString GetTanim() const;
};

class TKvFiltreTimeEdit : public TKvTimeEdit, public TKvFiltreValueFields, public KvFilterSource
{
    Q_OBJECT
    Q_INTERFACES(KvFilterSource)
    Q_PROPERTY(QString F_FieldName MEMBER F_FieldName)
    Q_PROPERTY(TDateFilterType F_FilterType MEMBER F_FilterType)
    Q_PROPERTY(bool F_Customized MEMBER F_Customized)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(TKvFiltreDateEdit *F_KvFltDateEdit READ DateEdit WRITE SetDateEdit)
    Q_PROPERTY(QString F_FiltreGrubu MEMBER F_FiltreGrubu)
    Q_PROPERTY(TFiltreDateType F_FieldType MEMBER F_FieldType)

public:
    explicit TKvFiltreTimeEdit(QWidget *parent = nullptr) : TKvTimeEdit(parent) {}

    TFiltreDateType F_FieldType = dtTimeStamp;
    TDatabaseType F_DatabaseType = dbtFirebird;

    // The date edit of the same field; not owned, null when none is set or it has gone away.
    TKvFiltreDateEdit *DateEdit() const { return m_dateEdit; }
    void SetDateEdit(TKvFiltreDateEdit *edit) { m_dateEdit = edit; }
    QString About() const override { return QStringLiteral("s1.02"); }

    Q_INVOKABLE QString GetFilterCode(const QString &FieldName, const QString &FiltreGrubu) const;
    QString FilterFragment(const QString &FiltreGrubu) const override { return GetFilterCode(QString(), FiltreGrubu); }
    void ClearFilter() override { SetTime(1.0); }
    Q_INVOKABLE QString GetTanim() const;

private:
    QPointer<TKvFiltreDateEdit> m_dateEdit;
};
