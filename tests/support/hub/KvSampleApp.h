#pragma once
// A small application built on the library as its users build theirs: a main window with an MDI
// area and a tab bar, a stock list window "f_StokListe" (header, filter edits of every kind, a
// sort page, a custom filter page, a status bar, a grid on the table STOK, the action list
// "ActionKS") and a stock card window, both opened through TKvGenelCmp::FormGoster. The form
// display's end-to-end test drives it offscreen; scripts/demo --library shows it on screen.
// The window classes stand outside any namespace, as an application's do: their class names
// name their settings (ini sections, grid files).
#include "KvFirebird.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QCheckBox;
class QMdiArea;
class QMenu;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class TFormTabBar;
class TKVFormHeader;
class TKVRXDBGrid;
class TKvAdQuery;
class TKvConnection;
class TKvFiltreCalcEdit;
class TKvFiltreDateEdit;
class TKvFiltreEdit;
class TKvFiltreTimeEdit;
class TKvGenelCmp;
class TsDBDateEdit;

namespace kvtest {

// The table STOK and its rows: ID 1..count, KODU "S001".., ADI, FIYAT, TARIH (days from
// 1 March 2024), SAAT. Rows 1..6 are those of the tests; a larger count suits the demo.
QStringList sampleSchema(int count = 6);

} // namespace kvtest

// The sample's main form: the general component (named main form of the library), the MDI
// area, the tab bar and the filter menu that the list window's filter button drops down.
class TSampleAnaForm : public QMainWindow
{
    Q_OBJECT
public:
    // connection: the database of the windows; not owned, must outlive the main form.
    explicit TSampleAnaForm(TKvConnection *connection, QWidget *parent = nullptr);
    ~TSampleAnaForm() override;

    // All owned by the main form.
    TKvGenelCmp *Genel;
    QMdiArea *MdiArea;
    TFormTabBar *TabBar;
    QMenu *PopupFiltre;
    QAction *KriterKaydet;
    QAction *KriterYukle;
    TKvConnection *Connection() const { return m_connection; }
    // The file of the saved criteria sets (in the settings folder).
    QString KriterDosyasi() const;

    // The form variables; each is null once its window was freed.
    QPointer<QWidget> StokListeF;
    QPointer<QWidget> StokKartF;

    // Opens (or brings back) the list window.
    void StokListeGoster();
    // Opens a card window for a record: one per record (state code = ID); -1 opens a new,
    // numbered one every time.
    void StokKartGoster(int id);

    // The main form of an application: the one main window, when there is one.
    static TSampleAnaForm *Instance();

protected:
    // The child windows close first (and keep their settings); one that refuses keeps the
    // main form open.
    void closeEvent(QCloseEvent *e) override;

private:
    TKvConnection *m_connection;
};

// The stock list window.
class TStokListeF : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool NesneOzellestirmeYuklendi MEMBER NesneOzellestirmeYuklendi)
public:
    Q_INVOKABLE explicit TStokListeF(QWidget *owner = nullptr);
    ~TStokListeF() override;

    bool NesneOzellestirmeYuklendi = false;
    // The window messages it heard, in order (5120, 5121, 5142).
    QList<int> Messages;

    // Owned by the window.
    TKVFormHeader *KvFormHeader1;
    QTabWidget *PageControl1;
    QWidget *TabGenel;
    QWidget *TabOzel;
    QScrollArea *SCRL_OZEL;
    TKvFiltreEdit *EditKODU;
    TKvFiltreEdit *EditADI;
    TKvFiltreCalcEdit *CalcFIYAT1;
    TKvFiltreCalcEdit *CalcFIYAT2;
    TKvFiltreDateEdit *DateTARIH1;
    TKvFiltreDateEdit *DateTARIH2;
    TKvFiltreTimeEdit *TimeSAAT;
    TKvAdQuery *QueryListe;
    TKVRXDBGrid *Grid1;
    QStatusBar *sStatusBar1;
    QObject *ActionKS;
    QAction *FiltreleA;
    QAction *TemizleA;
    QAction *KAYIT_SAYISI;

    // The statement without filters.
    static QString BaseSQL();
    // Reopens the list with the filters and the sort order the window shows.
    void Filtrele();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    TKvGenelCmp *genel() const;
};

// The stock card window: one record, the record buttons and a data-aware date edit.
class TStokKartF : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int FormDurumKodu MEMBER FormDurumKodu)
public:
    Q_INVOKABLE explicit TStokKartF(QWidget *owner = nullptr);

    int FormDurumKodu = -1;
    QList<int> Messages;

    // Owned by the window.
    TKVFormHeader *KvFormHeader1;
    TKvAdQuery *QueryKart;
    TsDBDateEdit *DBDateTARIH;
    QStatusBar *sStatusBar1;

protected:
    bool event(QEvent *e) override;
};
