#pragma once
// TKvMenuFormlari: holds the program's two menu windows, the classic menu and the desktop
// menu, so that switching the menu type can close both first. Neither window is owned; a
// window that has gone away is simply not there.
#include <QObject>
#include <QPointer>
#include <QWidget>

class TKvMenuFormlari : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWidget *KlasikMenuFormu READ KlasikMenuFormu WRITE SetKlasikMenuFormu)
    Q_PROPERTY(QWidget *MasaustuMenuFormu READ MasaustuMenuFormu WRITE SetMasaustuMenuFormu)

public:
    explicit TKvMenuFormlari(QObject *owner = nullptr) : QObject(owner) {}

    // Each window is not owned; null when none was given or it has gone away.
    QWidget *KlasikMenuFormu() const { return m_klasik; }
    void SetKlasikMenuFormu(QWidget *form) { m_klasik = form; }
    QWidget *MasaustuMenuFormu() const { return m_masaustu; }
    void SetMasaustuMenuFormu(QWidget *form) { m_masaustu = form; }

    // Closes each of the two windows that exists (an MDI child together with its frame).
    void MenuFormlariniKapat();

private:
    QPointer<QWidget> m_klasik;
    QPointer<QWidget> m_masaustu;
};
