#pragma once
// TKVAbout: shows the maker's about box for a program: its name and version, the maker's
// contact data, a rights notice and, on request, the development staff line by line.
#include "KvGenelServices.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class TKVAbout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString ProgramName MEMBER ProgramName)
    Q_PROPERTY(QString ProgramVersion MEMBER ProgramVersion)
    Q_PROPERTY(QStringList Team READ GetTeam WRITE SetTeam)
    Q_PROPERTY(QString UyariMetni MEMBER UyariMetni)
    Q_PROPERTY(QString About READ GetAbout WRITE SetAbout)

public:
    // owner, when given, owns the component.
    explicit TKVAbout(QObject *owner = nullptr) : QObject(owner) {}

    QString Caption;
    QString ProgramName;
    QString ProgramVersion;
    QString UyariMetni;
    // Translates the box (not owned); without one the box shows its texts as written.
    QPointer<KvGenelServices> GenelCmp;

    QStringList GetTeam() const { return m_team; }
    void SetTeam(const QStringList &team) { m_team = team; }
    QString GetAbout() const { return QStringLiteral("s1.04"); }
    void SetAbout(const QString &) {}

    // Shows the box TAboutF modally (through kv::dialogs) with this component's texts, and
    // frees it.
    Q_INVOKABLE void Execute();

private:
    QStringList m_team;
};
