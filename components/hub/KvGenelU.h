#pragma once
// TKvGenelCmp: the library's general component. One per program; it carries the settings
// every other library unit needs and publishes the shared operations as methods. It stands
// on top of the library: only its own sources, the installer and its tests include this
// header; the widgets reach it through KvGenelServices.h.
//
// Each section below names the source that implements it (one KvGenel*.cpp per concern).
// The stateless operation groups live as free functions in the data tier's stateless/
// (KvValues.h, KvWords.h, ...), which those sources call and the widgets call directly; they
// keep none of the component's state.
//
// What holds for every operation unless its comment says otherwise:
// - Pointers are borrowed: the component neither takes them over nor keeps them after the
//   call. Operations on a data set, field, connection, transaction or query need a non-null
//   one; operations on windows, controls, actions, menus and grids do nothing for a null one.
// - Failures reach the caller as the library's exceptions (KvErrors.h): database errors as
//   EDatabaseError, files that cannot be read or written as EKvFileError. The "Exit" message
//   variants and KvAbort end the calling handler with EKvSilentAbort (KvAbort.h).
// - Date-time values are days since 30.12.1899 with the time as the fraction (time 1.0 is no
//   time).
#include "FileSearch.h"      // whole: programs set up the component's TFileSearch through this header
#include "KvConnection.h"    // TKvConnection, held by a guarded pointer
#include "KvFieldType.h"     // TFieldType, taken by value
#include "KvFilterType.h"    // TFilterType
#include "KvGenelServices.h" // the base class
#include "KvTypes.h"         // TDatabaseType, TFiltreDateType, the window messages

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QEvent;
class QKeyEvent;
class QMainWindow;
class QMdiArea;
class QMenu;
class QPoint;
class QProgressBar;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;
class TImage;
class TImage32;
class TJPEGImage;
class TFormTabBar;
class TJvFormPlacement;
class TKVRXDBGrid;
class TKvAdQuery;
class TKvBalloonHint;
struct TKvGridColumn;
class TKvDataSet;
class TKvGraphic;
class TKvIBDataSet;
class TKvIBQuery;
class TKvIBSQL;
class TKvLangComboBox;
class TKvMenuFormlari;
class TKvStorage;
class TKvTimer;
class TsDBNavigator;
struct TKvGridColumn;
namespace kv {
class IniFile;
}
class TKvField;
class TKvParam;

// A method of the notify-event kind as message 5143 carries it: the object in WParam and
// the code in LParam. The code is called with the object and the sender.
using TKvNotifyCode = void (*)(void *object, QObject *sender);

class TKvGenelCmp : public KvGenelServices
{
    Q_OBJECT
    Q_MOC_INCLUDE("KvBalloonHint.h")
    Q_MOC_INCLUDE("KvDBNavigator.h")
    Q_PROPERTY(TDatabaseType DatabaseType MEMBER DatabaseType)
    Q_PROPERTY(QString DBUserName MEMBER DBUserName)
    Q_PROPERTY(QString DBPassword MEMBER DBPassword)
    Q_PROPERTY(QString DBCharSet MEMBER DBCharSet)
    Q_PROPERTY(QString DBCollate MEMBER DBCollate)
    Q_PROPERTY(bool DBIsUnicode READ GetDBIsUnicode WRITE SetDBIsUnicode)
    Q_PROPERTY(QString DBServer MEMBER DBServer)
    Q_PROPERTY(TsDBNavigator *DBNavigator16 READ GetDBNavigator16 WRITE SetDBNavigator16)
    Q_PROPERTY(TsDBNavigator *DBNavigator32 READ GetDBNavigator32 WRITE SetDBNavigator32)
    Q_PROPERTY(TFileSearch *FileSearch READ GetFileSearch WRITE SetFileSearch)
    Q_PROPERTY(bool Yetkili MEMBER Yetkili)
    Q_PROPERTY(bool YetkiliDuzeyi MEMBER YetkiliDuzeyi)
    Q_PROPERTY(quint16 Cevap MEMBER Cevap)
    Q_PROPERTY(bool SoruSor MEMBER SoruSor)
    Q_PROPERTY(TKvBalloonHint *BalloonHint READ GetBalloonHint WRITE SetBalloonHint)
    Q_PROPERTY(quint16 MesajTipi MEMBER MesajTipi)

public:
    // ---- the component itself (KvGenelCore.cpp) ---------------------------------------------
    // owner, when given, owns the component (QObject parent).
    explicit TKvGenelCmp(QObject *owner = nullptr);
    ~TKvGenelCmp() override;

    // ---- published properties (KvGenelCore.cpp) --------------------------------------------
    TDatabaseType DatabaseType = dbtFirebird;
    QString DBUserName;
    QString DBPassword;
    QString DBCharSet;
    QString DBCollate;
    QString DBServer;
    // The navigator templates: guarded references (null once the navigator is gone), not owned.
    QPointer<TsDBNavigator> DBNavigator16;
    QPointer<TsDBNavigator> DBNavigator32;
    bool Yetkili = false;
    bool YetkiliDuzeyi = false;
    quint16 Cevap = 0;
    bool SoruSor = true;
    quint16 MesajTipi = 0;

    bool GetDBIsUnicode() const { return m_dbIsUnicode; }
    // Also sets the unit-wide Unicode switch of the dialect-translating query.
    void SetDBIsUnicode(bool value);
    // The translator of texts and windows: a guarded reference, not owned; null when none.
    // Setting it also puts Qt's own texts into its language (QtDilAyarla, KvGenelDil.cpp).
    TFileSearch *GetFileSearch() const { return m_fileSearch; }
    void SetFileSearch(TFileSearch *fileSearch);
    // The balloon-hint component: a guarded reference, not owned; null when none.
    TKvBalloonHint *GetBalloonHint() const override;
    void SetBalloonHint(TKvBalloonHint *hint);

    // ---- shared state -----------------------------------------------------------------------
    QString ScriptHataMetni;
    bool DilDosyasiCikariliyor = false;
    quint8 FormBoyutTipi = 0;
    bool FormMaksimize = false;
    TFiltreDateType FiltreTarihTipi = dtTimeStamp;
    // The last synchronised server date and the tick count of that moment; ServerTarihSynced
    // once a read gave the server's time.
    double ServerTarih = 0;
    quint64 ServerTarihTick = 0;
    bool ServerTarihSynced = false;

    // ---- the hidden window (KvGenelCore.cpp) ------------------------------------------------
    // Host programs post to WindowHandle() (this component); the messages run from the event loop.
    QObject *WindowHandle() { return this; }
    // Posts a KvWindowMessage to window (not owned; nothing for null); the event loop owns it.
    static void PostMessage(QObject *window, int msg, quintptr wParam, quintptr lParam);
    // Runs the message at once through window's WndProc; 0 for a null window.
    static qintptr SendMessage(TKvGenelCmp *window, int msg, quintptr wParam, quintptr lParam);
    // Message 5143 calls the TKvNotifyCode in lParam with the object in wParam (both as the
    // host gave them; nothing when lParam's upper 16 bits are zero); message 5144 opens the
    // skin settings. Both run their handler guarded (kvGuard): a silent abort ends it, any
    // other exception is shown as an error message, none escapes. Every message answers 0.
    virtual qintptr WndProc(int msg, quintptr wParam, quintptr lParam);

    // ---- general component (KvGenelCore.cpp) ------------------------------------------------
    // Copies the settings of source (nothing for null); the unit-wide Unicode switch stays.
    void Assign(const TKvGenelCmp *source);

    // ---- messages (KvGenelMesaj.cpp) --------------------------------------------------------
    // ACtrl: the control the message is about (may be null): a balloon hint points at it when
    // MesajTipi is not 1 and there is a balloon-hint component, else the message box is shown
    // over its window. Message boxes go through kv::dialogs (platform/Dialogs.h).
    void MesajBilgi(const QString &Msg, quint16 MesajTipi, QWidget *ACtrl = nullptr) override;
    void MesajBilgiB(const QString &Msg, QWidget *ACtrl = nullptr);
    // When Cond holds: focuses ACtrl, shows the message and throws EKvSilentAbort.
    void MesajBilgiExit(bool Cond, const QString &Msg, quint16 MesajTipi, QWidget *ACtrl = nullptr);
    void MesajBilgiExitB(bool Cond, const QString &Msg, QWidget *ACtrl = nullptr);
    // The same, enabling DataSet's controls first (DataSet may be null); an empty Msg shows nothing.
    void MesajBilgiExitDs(TKvDataSet *DataSet, bool Cond, const QString &Msg, quint16 MesajTipi,
                          QWidget *ACtrl = nullptr);
    // The same without the abort: false when the message was shown, true otherwise.
    bool MesajBilgiExitF(bool Cond, const QString &Msg, quint16 MesajTipi, QWidget *ACtrl = nullptr);
    // The delete (Kind 0) or save-changes (Kind 1) question; the box's answer, IDCANCEL for another Kind.
    int MesajGosterONAY(quint8 Kind, quint16 Style);
    int MesajYESNO(const QString &Msg, int Style1, int Style2);
    // Removes Form's wait panel (however many operations started it: the abort ends them all),
    // enables the actions and DataSet's controls (each may be null) and throws EKvSilentAbort.
    void KvAbort(QObject *Form, QObject *ActionList, TKvDataSet *DataSet);
    void SetFocus(QWidget *Control);
    void ControlExitMessage();
    // Form may be null (then Enter moves nowhere); Key is changed in place.
    void KeyPressKontrol(QWidget *Form, QChar &Key);
    void TabMesaj(QWidget *Form, QChar &Key);
    bool YetkilimiFunc() const;

    // ---- translation (KvGenelDil.cpp) -------------------------------------------------------
    QString LangStrEncode(const QString &Text);
    QString LangStrDecode(const QString &Text);
    QString EncodeLineBreak(const QString &Text, const QString &Sep);
    QString DecodeLineBreak(const QString &Text, const QString &Sep);
    // Translates Form's texts through the FileSearch translator; nothing without one.
    void ControlDilYukle(QObject *Form) override;
    // Storage: a TKvStorage (value set in memory only) or an ini file (written at once). The
    // choice file is deleted once its choice is carried over; nothing happens without it.
    // Raises EKvFileError naming the file when the choice file cannot be read, the ini file
    // cannot be written (the choice file then stays, for the next start) or the choice file
    // cannot be deleted.
    void IlkCalistirmaDilAyarla(QObject *Storage, const QString &Name);
    void IlkCalistirmaDilAyarla(kv::IniFile *Storage, const QString &Name);
    bool TurkceAraYuz();
    // The interface language: Turkish when TurkceAraYuz, otherwise the language the translator's
    // file is named after ("English.lng", "Deutsch.lng", "en.lng": an English or native
    // language name, or a locale code); QLocale::c() for a name that is no language.
    QLocale AraYuzDili();
    // Puts Qt's own texts (standard buttons, file dialogs, edit menus) into AraYuzDili, where Qt
    // has a translation for it. SetFileSearch and ControlDilYukle call it; a program that gives
    // its translator another file calls it too.
    void QtDilAyarla();
    // The developer's template dumps; nothing without the switch file. Throw EKvFileError when
    // the template or the window list cannot be written (the old file stays).
    void VeritabaniDilDosyasiCikarTek(const QString &FileName, QObject *Form);
    void VeritabaniDilDosyasiCikarToplu(const QString &FileName);
    // The developer switch file and the dumped-window list (below the program folder).
    static QString DilSablonuAnahtarDosyasi();
    static QString DilSablonuPencereListesi();
    QString _(const QString &text) override;

    // ---- folders (KvGenelDizin.cpp over KvFolders.h) ----------------------------------------
    // Each with a trailing "/", built on this component's answer for the folder it lies in.
    // Data, ini, form-setting, grid, shortcut, report-ini and temp folders are made when missing.
    QString ProgramDizini() override;
    QString DataDizini();
    QString IniDizini() override;
    QString FormAyarDizini();
    QString GridDizini() override;
    QString KisayolDizini();
    QString RaporIniDizini();
    QString TempDizini();
    QString RaporDizini();
    QString DefDizaynDizini();
    QString UtilsDizini();

    // ---- machine, system and shell (KvGenelMachine.cpp over platform/Machine.h, Shell.h) ---
    QString BiosDate();
    bool IsOSNT();
    // False, after telling the user, when the system's version code is unknown or above MaxCode.
    bool ProgramOSControl(quint8 MaxCode, const QString &ProgramName);
    int CalisanProgramSay(const QString &ExeName);
    int GetTerServExeCount();
    QString GetLocalIP();
    QString GetMACAddress();
    void MailTo(const QString &Address);
    // Whether the file or program could be handed over or started.
    bool ShellExec(const QString &FileName, const QString &Params);
    // Map: lines "class name=topic". Obj (may be null) picks the topic by its class name.
    bool RunCHMFile(const QString &FileName, QObject *Obj, const QStringList &Map);
    // 0 on success, else an error code (see components/README.md).
    int SpoolFile(const QString &FileName, const QString &PrinterName);
    bool FileIsPicture(const QString &FileName);
    // Throws EKvFileError when the file cannot be opened.
    int GetFileHeader(const QString &FileName);
    QString FileLoadToString(const QString &FileName, const QString &Name);
    // Throws EKvFileError when the file cannot be written; the old file stays.
    void StringSaveToFile(const QString &Text, const QString &FileName);
    // Waits in a nested event loop: events (and the deletion of windows) run meanwhile.
    void KvDelay(int MSecs);
    double GetDate(double Value);
    double GetTime(double Value);
    double GetLastTime();
    int GetWindowsVersion();
    bool IsRemoteSession();
    QString GetMachine() override;
    void WebTo(const QString &URL);

    // ---- values and texts (KvGenelDeger.cpp over KvValues.h and KvTextParts.h) --------------
    QString BooleanToStr(bool Value, const QString &TrueText, const QString &FalseText);
    bool StrToBoolean(const QString &S, const QString &TrueText, const QString &FalseText, bool Default);
    int BooleanToInt(bool Value, int TrueValue, int FalseValue);
    bool IntToBoolean(int Value, int TrueValue, int FalseValue, bool Default);
    double VarToFloat(const QVariant &V, double Default);
    // Throws std::invalid_argument when V holds something that is no integer.
    int VarToInteger(const QVariant &V, int Default);
    QVariant KvIfThenV(bool Condition, const QVariant &TrueValue, const QVariant &FalseValue);
    bool KvIn(const QString &S, const QStringList &Values);
    double KvMin(double A, double B, bool IgnoreZero);
    double KvFrac(double X);
    double SayiYuvarla(double Value, double Digits, quint8 Mode);
    double KvABS(double Value, int Decimals);
    QString KvUpperCase(const QString &S);
    QString FUPEng(const QString &S);
    QChar CharFUpEng(QChar C);
    QString NumaraUret(double Value, int Width);
    QString GenerateRandomString();
    QString StringGetPart(const QString &S, const QString &Name);
    // Throws std::out_of_range for a closing tag without its opening tag.
    QString StringSetPart(const QString &S, const QString &Name, const QString &Value);
    // Field: a TKvField, whose data set BlobSetPart puts in edit state (Edit(): an empty data
    // set inserts a record), or another object publishing its text as "AsString", whose parent
    // gets the call of an invokable Edit() when it has one (null: empty text, no change).
    // BlobSetPart throws as StringSetPart does, before anything changes.
    QString BlobGetPart(QObject *Field, const QString &Name);
    void BlobSetPart(QObject *Field, const QString &Name, const QString &Value);
    // Throws std::invalid_argument when an entry is not a number; the list stays as it was.
    void StringListExtendedSort(QStringList &List);
    void SetStringArrayYuz(QString (&Slots)[100], const QStringList &Values, bool Clear);
    // 0 for a null Form.
    int GetTextWidth(QWidget *Form, const QString &S);
    double KesisenSureExt(double Start1, double End1, double Start2, double End2);
    int KesisenSureInt(double Start1, double End1, double Start2, double End2);
    QString AdSoyadAyir(const QString &FullName, qint16 Part);

    // ---- control-state helpers (KvGenelKontrol.cpp) -----------------------------------------
    // An action list is an object whose direct children are its actions.
    QString AccellTemizle(const QString &Text);
    void ActionListEnabled(QObject *ActionList, bool Enabled);
    void ActionVsbEnb(QAction *Action, bool Value);
    void ControlsEnabled(QWidget *Container, bool Enabled) override;
    void PageControlHideAllTabs(QTabWidget *PageControl, QWidget *Sheet);
    void PageControlChange(QTabWidget *PageControl);
    void TabSheetOnShow(QWidget *Sheet);
    void PanelBackground(const QList<QWidget *> &Controls) override;
    // The height of the visible top-aligned bars Owner holds; 0 for a null owner.
    int ControlGetTopStart(QObject *Owner);
    void ThemeControlRefresh(QObject *Owner);
    void StatusBarRefresh(QStatusBar *StatusBar);
    // Puts Gauge on StatusBar: the status bar becomes its parent (and owner).
    void SBarProgressOlst(QProgressBar *Gauge, QStatusBar *StatusBar, int Left, const QString &Text);

    // ---- panel popups and form tabs (KvGenelPopup.cpp) --------------------------------------
    // Lends Panel to a modal dialog and gives it back to its old parent afterwards (the window
    // it lives on, also when a popup showed it). When that parent went meanwhile, the panel is
    // deleted, as its other children were: the caller must not use it then.
    int PanelFormGoster(QWidget *Panel, const QString &Title, bool KeepSize, bool ShowHeader) override;
    // Lends Panel to a drop-down popup below Anchor; the popup (K_PanelPopupFormF) gives it back
    // when it closes and lives no longer than this component. Nothing when either is null.
    void PanelPopupGoster(QWidget *Panel, QWidget *Anchor, const QString &Title, bool ShowHeader, bool Activate);

    // ---- ciphers (KvGenelSifre.cpp over KvTextCiphers.h and KvCipher.h) ---------------------
    // The complement cipher: every UTF-16 code unit becomes 65535 minus itself (self-inverse).
    QString EnDeCrypt(const QString &Text);
    // The server function ENDECRYPT applied to Text; raises EDatabaseError for a null
    // connection and when the server gives no value (a text is never handed back unciphered
    // as if it were).
    QString EnDeCryptDB(TKvConnection *Connection, const QString &Text, int Key);
    // Blowfish with a Base64 text form (envelope in KvCipher.h); raise EKvCipherError for an
    // empty password and for a text that does not decrypt.
    QString MadSifrele(const QString &Text, const QString &Password);
    QString MadSifreCoz(const QString &Text, const QString &Password);

    // ---- database connection and data sets (KvGenelDB.cpp) ----------------------------------
    // Points Target at Database with Source's settings, connected when asked (errors reach the caller).
    void ConnectDatabase(TKvConnection *Source, TKvConnection *Target, const QString &Database, bool Connect);
    // For a lost connection: tells the user and ends the process at once with exit status 1
    // (kv::app::terminateNow; only a test's terminate handler sees it return true); false
    // for any other message.
    bool ConnectionLost(QObject *Sender, const QString &Msg);
    // A new query on Connection (may be null), opened when SQL is not blank. The caller owns
    // it and deletes it (until then the application object is its parent). A query that fails
    // to open is deleted and the error reaches the caller.
    TKvAdQuery *QueryCreate(TKvConnection *Connection, const QString &SQL, bool Unidirectional);
    TKvIBQuery *QueryCreateIB(TKvConnection *Database, const QString &SQL, bool Unidirectional);
    void QueryMathAyarla(TKvDataSet *Query);
    void QueryMathAyarlaIB(TKvIBQuery *Query);
    void QueryMathAyarlaBase(QStringList &Lines, QString &Text);
    bool IsSQLFirst(const QString &SQL);
    // Reopen the data set with Params (the "A" variant only when forced, closed or on another
    // key); whether it has records.
    bool DataSetAcInt(TKvDataSet *DataSet, const QVariantList &Params);
    bool DataSetAcIntA(TKvAdQuery *DataSet, const QVariantList &Params, bool Force);
    bool DataSetAcIntIB(TKvDataSet *DataSet, const QVariantList &Params);
    // False, after telling the user, while DataSet is being edited.
    bool DataSetDeleteEditKontrol(TKvDataSet *DataSet, QWidget *ACtrl);
    void DataSetFirstBasla(TKvDataSet *DataSet, bool ClearAfterScroll);
    void DataSetFirstBitir(TKvDataSet *DataSet, bool CallIt, const std::function<void(TKvDataSet *)> &AfterScroll);
    void DataSetTimeStampToDate(TKvDataSet *DataSet, TFieldType FieldClass);
    void DataSetYenile(TKvDataSet *DataSet);
    void DBDateValueAktar(QVariant &V, double D); // D: days since 30.12.1899
    void DetayDsTemizle(TKvDataSet *DataSet, bool Quiet);
    bool DsKontrol(TKvDataSet *DataSet, int Kind);
    void DsCancel(TKvDataSet *DataSet);
    void DsPost(TKvDataSet *DataSet);
    // Runs both statement lists and commits; on failure both connections roll back and the
    // error is raised again as EDatabaseError. Connection2 may be null.
    void DsKayitSil(TKvDataSet *DataSet, TKvConnection *Connection, TKvConnection *Connection2,
                    QStringList &Statements, QStringList &Statements2);
    bool DsLocate(TKvDataSet *DataSet, const QString &KeyFields, const QVariantList &Values, bool Reopen);
    void EmptyTempTable(TKvConnection *Connection, const QString &TableName, qint64 UserID);
    QString GetTableSuffix(qint64 UserID);
    // VarToInteger of the field's old value, with the field's AsInteger (Mode -1) or 0 as its
    // default; throws as VarToInteger (and AsInteger) for a value beyond the integer range.
    int FieldOldValueInt(TKvField *Field, int Mode);
    // Form may be null (nothing happens).
    void FieldToUnicode(QObject *Form, bool Force);
    // The parameter of Query (named with "@" on SQL Server); it belongs to Query. Raises
    // EDatabaseError when there is none of that name.
    TKvParam &ParamByName(TKvDataSet *Query, const QString &Name);
    void AssignDsRecord(TKvDataSet *Source, TKvDataSet *Target, const QStringList &Except);
    // Asks whether to save pending changes; false when the user cancels.
    bool FormClose_DsKontrol(TKvDataSet *DataSet);
    // Connection: a TKvConnection (SQL Server) or a TKvIBSQL (Firebird); others and null: nothing.
    void DBIndexSetEnabled(QObject *Connection, bool Enable);
    // False when the statement fails (or for a null connection or another database type).
    bool ReBuildIndexInFB(TKvConnection *Connection);
    // Connection: a TKvConnection; others and null give an empty version.
    void GetDBEngineVersion(QObject *Connection, QString &Version);

    // ---- SQL execution, scripts and transactions (KvGenelSQL.cpp) ---------------------------
    // The single-value runners give Default when the statement fails and commit only a
    // statement that ran.
    void SQLCalistir1(TKvConnection *Connection, const QString &SQL, const QVariant &Default, QVariant &Value);
    bool SQLCalistir2(TKvDataSet *Query, const QString &SQL);
    void SQLCalistirIB1(TKvIBSQL *IBSQL, const QString &SQL, const QVariant &Default, bool CloseAfter,
                        bool Commit, QVariant &Value);
    bool SQLCalistirIB2(TKvDataSet *DataSet, const QString &SQL);
    void SQLCalistirIB3(TKvTransaction *Transaction, const QString &SQL, const QVariant &Default, bool Commit,
                        QVariant &Value);
    bool SQLCalistirIB4(TKvIBDataSet *DataSet, const QString &SQL);
    // Run the lines of the lists (not owned; null entries skipped; each list is emptied) as a
    // script. False for no lists or no connected database (Connection or Transaction may be
    // null); the first failing statement raises EDatabaseError. When Commit asks for a commit,
    // the script's own statements are undone then (a savepoint is taken before the script);
    // what the caller did before in the same transaction stays, uncommitted. Statements of
    // comments and blanks alone are not sent.
    bool SQLCalistirScr(TKvConnection *Connection, const QList<QStringList *> &Lists, bool Commit,
                        const QString &Terminator, bool ShowCursor);
    bool SQLCalistirScrIB(TKvTransaction *Transaction, const QList<QStringList *> &Lists, bool Commit,
                          const QString &Terminator, bool ShowCursor);
    void ExecProc(TKvDataSet *Query);
    // The commit and rollback operations take a null connection or transaction as "nothing to do".
    void TrsCommit(TKvConnection *Connection);
    void TrsRollBack(TKvConnection *Connection);
    void TrsCommitIB(TKvTransaction *Transaction);
    void TrsRollbackIB(TKvTransaction *Transaction);
    // Apply the data sets' cached updates (null entries skipped) and run the lists; on failure
    // the transaction rolls back and the error is raised again as EDatabaseError.
    // Connection2 and Statements2 may be null.
    void TrsCommitA(TKvConnection *Connection, const QList<TKvDataSet *> &DataSets, const QList<QStringList *> &Lists,
                    bool ShowCursor, bool Commit);
    void TrsCommitB(TKvConnection *Connection, const QList<TKvDataSet *> &DataSets, const QList<QStringList *> &Lists,
                    TKvConnection *Connection2, QStringList *Statements2);
    void TrsRollbackA(const QList<TKvDataSet *> &DataSets);
    // The script components' error events.
    void ScriptErrorEvent(const QString &Message) { ScriptHataMetni = Message; }
    void IBScriptErrorEvent(const QString &Error) { ScriptHataMetni = Error; }

    // ---- database error messages and error log (KvGenelHata.cpp) ----------------------------
    // The user's message for a database error text. A lost server connection closes Connection
    // (may be null) and the main window; a unique-key violation asks Connection for the table
    // and field (the look-up's errors reach the caller).
    void HataMesajBul(TKvConnection *Connection, QObject *Sender, const QString &ErrorText, QString &Msg);
    void UNIQUEMesajBul(TKvConnection *Connection, const QString &ErrorText, QString &Msg);
    // Appends a line to "Error.Log" in IniDizini; a line that cannot be written is lost silently.
    void AddError(const QString &Text);

    // ---- SQL text builders (KvGenelSQLText.cpp over KvSQLText.h) ----------------------------
    // In this component's DatabaseType; SQLTarihCevir's mode 0 follows FiltreTarihTipi. A
    // date or time that is not finite, or a date after 31.12.9999, raises EKvConvertError.
    QString SQLTarihCevir(double Date, const QString &Default, quint8 Mode);
    QString SQLTarihCevirQ(double Date, quint8 Mode);
    QString SQLSaatCevir1(double Time);
    QString SQLSaatCevir2(TKvField *Field);
    QString SQLSaatCevirIns1(TKvField *Field);
    QString SQLSaatCevirIns2(double Time);
    double SQLDateStrToDate(const QString &S); // raises EDatabaseError for a text it cannot read
    QString SQLSayiCevir(double Value);
    QString SQLSayiCevirIns(double Value);
    double SQLdenSayiCevir(const QString &S, double Default);
    QString SQLGetStr(const QString &S, bool Quote);
    QString SQLFiltreKodOlustur(const QString &Value, TFilterType FilterType);
    QString SQLSubStr(const QString &S, int Start, int Length, bool Quote);
    // The data set's current record is kept; a missing field raises EDatabaseError. The list
    // holds every distinct value, more than the 1500 that Firebird takes in one IN list: callers
    // write their condition with kv::sqltext::inCondition (KvSQLText.h), which splits it.
    QString KvSQLListFunc(TKvDataSet *DataSet, const QString &FieldName, bool Quote);
    void SQLInsertEkle(QStringList &List, const QString &Table, const QStringList &Fields, const QStringList &Values);
    QString AliasReplaceStr(const QString &S, const QStringList &OldAliases, const QStringList &NewAliases);
    // Query: a TKvAdQuery or TKvIBQuery; others and null stay as they are.
    void AliasReplace(TKvDataSet *Query, const QStringList &OldAliases, const QStringList &NewAliases);
    // Target gets Source's SQL (through QueryMathAyarla) and parameters, FirstLine as its first
    // line and Extra as its last, and is opened; errors reach the caller. Over a row-limited
    // Source (FIRST, ROWS, TOP), and over one whose rows are not its table's rows (DISTINCT,
    // GROUP BY, HAVING, UNION, EXCEPT, INTERSECT, an aggregate select list), the aggregate
    // reads the rows the statement returns: the statement becomes a derived table, FirstLine's
    // select list (without a FROM it may hold) + " FROM " takes the place of the wrapper's
    // "SELECT * FROM ", so it names the columns as the statement gives them (by their names,
    // or with the one table alias they use: the derived table then goes by it), and Extra
    // follows the derived table.
    void SQLSUM(TKvAdQuery *Target, TKvAdQuery *Source, const QString &FirstLine, const QString &Extra);
    void SQLSUMIB(TKvIBQuery *Target, TKvIBQuery *Source, const QString &FirstLine, const QString &Extra);

    // ---- combo and pick-list fillers (KvGenelCombo.cpp) -------------------------------------
    // Combo boxes get the first column of a query's rows as items; the optional values list
    // (may be null) gets the second column, one entry per row, parallel to each combo box's
    // items. Two-list controls are TKvLangComboBox (items and FieldList). A grid column
    // receives its pick list through its "PickList" property. Null controls in the lists are
    // skipped. Query errors reach the caller.
    QStringList PersonelList;
    void ComboVeriAktar(TKvConnection *Connection, const QString &SQL, const QList<QComboBox *> &Combos,
                        bool AddBlank, QStringList *Values);
    void ComboVeriAktarIB(TKvConnection *Database, const QString &SQL, const QList<QComboBox *> &Combos,
                          bool AddBlank, QStringList *Values);
    void ComboVeriAktarBase(TKvDataSet *DataSet, const QList<QComboBox *> &Combos, bool AddBlank,
                            QStringList *Values);
    void ComboVeriAktarB(TKvConnection *Connection, const QString &SQL, const QList<TKvLangComboBox *> &Controls);
    // A null connection fills nothing.
    void ComboVeriAktarC(TKvConnection *Connection, const QString &SQL, const QList<TKvLangComboBox *> &Controls,
                         bool AddBlank);
    // Replaces the column's pick list with the first field of every row; the caller's column
    // (as built for TKVRXDBGrid::SetColumns) may be null (the query still runs).
    void PickListVeriAktar(TKvConnection *Connection, const QString &SQL, TKvGridColumn *Column);
    void PickListVeriAktarIB(TKvConnection *Database, const QString &SQL, TKvGridColumn *Column);
    void PersonelComboYukle(const QList<QComboBox *> &Combos);
    void ComboBoxAutoDropDownWidht(QComboBox *Combo);
    void ComboDropDown(QObject *Sender) override;
    void SendDropdownMsg(QToolButton *Button);

    // ---- record navigation and record counts (KvGenelKayit.cpp) -----------------------------
    // Moves a record card to the first, previous, next or last record: along ListDS when it is
    // assigned and has an owner, otherwise by asking the database for the neighbouring key.
    // The card is a TKvAdQuery or a TKvIBDataSet (else EDatabaseError); the buttons are
    // compared by identity; PriorCtrl and NextCtrl (may be null) carry the end messages.
    void DsPriorNext(TKvDataSet *ListDS, TKvDataSet *CardDS, QObject *Button, QObject *BtnFirst, QObject *BtnLast,
                     QObject *BtnPrior, QObject *BtnNext, QWidget *PriorCtrl, QWidget *NextCtrl,
                     const QString &TableName, const QString &KeyField, const QString &Where);
    // Record counts: -1 (or Default) when the count statement fails.
    int KayitSayisiAl1(TKvAdQuery *Query, const QString &TableName, const QString &CountExpr);
    int KayitSayisiAl2(TKvConnection *Connection, const QString &TableName, const QString &CountExpr,
                       const QString &Where, int Default);
    void KayitSayisiAlBase(const QString &SQL, const QString &CountField, QString &Text);
    // DataSet: a TKvIBDataSet or a TKvIBQuery (others and null: -1).
    int KayitSayisiAlIB1(TKvDataSet *DataSet, const QString &TableName, const QString &CountExpr);
    int KayitSayisiAlIB2(TKvIBSQL *IBSQL, const QString &TableName, const QString &CountExpr,
                         const QString &Where, int Default);
    qint64 KayitSayisiAlIB3(TKvDataSet *DataSet, const QString &CountField);

    // ---- generators and server clock (KvGenelGenerator.cpp) ---------------------------------
    // The next value of a generator (Increment 0 reads the current one), the full 64 bits the
    // server gives; -1 when none could be drawn. NewKodu takes the name before the increment,
    // the dialect operations after it.
    qint64 NewKodu(TKvConnection *Connection, const QString &GeneratorName, int Increment);
    qint64 NewKoduFB(TKvConnection *Connection, int Increment, const QString &GeneratorName);
    qint64 NewKoduMSSQL(TKvConnection *Connection, int Increment, const QString &GeneratorName);
    // Firebird's GEN_ID directly, in Transaction (started and committed here when it was idle);
    // -1 also for a null database or transaction.
    qint64 NewKoduFBIB(TKvConnection *Database, TKvTransaction *Transaction, int Increment,
                       const QString &GeneratorName);
    // Fills an empty key field with the generator's next value; raises EDatabaseError (the
    // field stays empty) when none could be drawn.
    void NewKoduField(TKvConnection *Connection, TKvField *Field, const QString &GeneratorName);
    // The server's current time in days since 30.12.1899; 0 when the statement fails or for a
    // null connection. The connection's pack decides the runner (IBX: its default
    // transaction, no commit).
    double GetServerDate(TKvConnection *Connection);
    // Starts the server clock: ServerTarih is read from ServerTarihDB now and then advanced by
    // the tick count every second, read again when the tick count wraps. Until a read gives
    // the server's time the clock stands and asks the server again at every tick.
    void ServerTarihCreate();
    void ServerTarihTimerTimer();
    QTimer *ServerTarihTimer = nullptr;    // owned (a child); created by ServerTarihCreate
    QPointer<TKvConnection> ServerTarihDB; // set by the host program, not owned; none: the clock stands
    // Milliseconds of a monotonic clock, wrapping at 32 bits (a steady clock when empty);
    // tests may replace it.
    std::function<quint32()> TickCount;

    // ---- memory data sets in ini files and form placement (KvGenelJvStorage.cpp) ------------
    // One section "RecNo<n>" per record, one key per field. The file is replaced atomically;
    // EKvFileError when it cannot be written (the old file stays).
    void JvMemorySaveToFile(TKvDataSet *DataSet, const QString &FileName);
    // Appends the file's records to the data set (a missing file appends nothing); a value that
    // does not fit its field leaves the field at its default.
    void JvMemoryLoadFromFile(TKvDataSet *DataSet, const QString &FileName);
    // Gives Placement an ini storage (owned by Form) in the form-settings folder named after
    // Form's class and restores the window's placement from it. Nothing when either is null.
    void CreateJvStorage(QObject *Form, TJvFormPlacement *Placement);

    // ---- period analysis (KvGenelAnaliz.cpp over KvPeriods.h) -------------------------------
    // Period types: 0 day, 1 week, 2 month, 3 quarter, 4 half year, 5 year. Dates are days
    // since 30.12.1899; PeriodEnd is left alone when there is no label.
    QString AnalizGunBul(double Date, int PeriodType, double &PeriodEnd);
    // The label of a period code as the database function ANALIZGUNBUL returns it; raises
    // EKvConvertError for a code whose numbers or date do not convert.
    QString AnalizGunBulDB(const QString &Code);

    // ---- amounts in words (KvGenelYazi.cpp over KvWords.h) ----------------------------------
    // Turkish, one joined word per amount; raises EKvConvertError for a negative amount and for
    // one of 10^15 or more.
    QString SayiyiYaziyaCevir(double Value, int Decimals, const QString &Currency, const QString &SubCurrency);
    // English; "ERROR:" for an amount it cannot write.
    QString SayiyiYaziyaCevirEng(double Value, int Decimals, const QString &Currency, const QString &SubCurrency);

    // ---- identity numbers, phone numbers and taxes (KvGenelVergi.cpp over KvTaxes.h) --------
    bool CheckTCNoA(const QString &S);
    // Tells the user (at Control, which may be null) about an invalid number; only in Turkish.
    void CheckTCNoB(const QString &S, QWidget *Control);
    QString CepTelKontrol(const QString &S);
    QString CepTelHarfDuzelt(const QString &S);
    double KDVTutariHesapla(double Amount, double Rate, int Decimals);
    void StringToTevkifat(const QString &S, int &Numerator, int &Denominator);
    double TevkifatHesaplaAlis(double Vat, int Numerator, int Denominator, int Decimals);
    double TevkifatHesaplaSatis(double Vat, int Numerator, int Denominator, int Decimals);
    QString BorcAlacakHesapla(double Debit, double Credit, int Decimals, const QString &DebitText,
                              const QString &CreditText, const QString &ZeroText);

    // ---- pictures and file attachments (KvGenelResim.cpp over KvGraphic.h and its kin) ------
    // Picture files become JPEG; unknown or missing files give a message and change nothing.
    // Damaged pictures raise EInvalidGraphic, unreadable files EKvFileError. Jpeg receives the
    // picture and must not be null.
    void ConvertToJPG(const QString &FileName, TJPEGImage *Jpeg);
    void ConvertToJPG2(const QString &Source, const QString &Dest);
    // Shows the control's picture full size in a small modal window (a copy; Image stays).
    void FotoGoster(TImage *Image);
    void FotoGoster32(TImage32 *Image);
    // The first kind (JPEG, metafile, icon, GIF, bitmap) that reads Stream; null when none
    // does. The graphic is shared and overwritten by the next call: copy it to keep it;
    // never delete it.
    TKvGraphic *GraphicFromStream(const QByteArray &Stream);
    // File attachments in a blob field of a record (fields DOSYAADI, BAGKODU, DOSYA_KAPASITE,
    // ZIPLI_DOSYA, OZELKODU), zlib-compressed or as they are. Damaged compressed data raises
    // EKvZlibError before any file is written or opened; database errors reach the caller.
    void GDBAddEditFile(const QString &FileName, const QString &BagKodu, TKvField *Field, bool Insert, int MaxKB,
                        bool Compress, const QString &Unused = QString());
    // Image: a TImage, a TImage32 or null.
    void GDBFileLoad(const QString &FileName, QWidget *Image, TKvField *Field, bool ReStore, bool Open,
                     const QString &Verb);
    void GDBFileSaveAs(const QString &FileName, TKvField *Field, const QString &Target);

    // ---- database server management (KvGenelServer.cpp over platform/SqlBrowser.h, ...) -----
    // SQL Server instances that answer the SQL Server Browser service (UDP port 1434), in
    // capitals: "(local)" for a default instance, else server name, backslash, instance name.
    // LocalOnly asks this computer alone and takes its first answer. Socket errors reach the
    // caller (kv::sqlbrowser::SocketError).
    void FindSQLServers(QStringList &List, bool LocalOnly);
    // Appends the instances of one Browser reply (its text after the three header bytes).
    static void SQLServerReplyParse(const QString &Reply, QStringList &List);
    // Whether the Firebird client library has a supported version; tells the user when not.
    bool FirebirdSurumKontrol();
    // Copies server function libraries (full paths; the first one decides) into the Firebird
    // server's UDF folder, restarting the server when it replaces an older one. Tells the user
    // and aborts the caller silently when the copy does not take or the user refuses the restart.
    void FirebirdUDFKopyala(const QStringList &Files, const QString &Password);
    // The local Firebird server's installation folder with a trailing separator; the server's
    // error (kv::firebird::ServiceError) reaches the caller when the sysdba login fails.
    void GetFirebirdPath(const QString &Password, QString &Path);
    // Tries Tries times to reach the local server's service manager, waiting DelayMs between
    // tries while it answers "cannot attach"; shows the wait panel meanwhile.
    bool WaitForFirebird(const QString &Password, int Tries, int DelayMs, bool RaiseOnError);

    // ---- sort page and the sort settings file (KvGenelSiralama.cpp over KvFilterSortFile.h) -
    // The sort page "TabSIRA" with the sort frame "FR_FilterSort1" on it, inserted at PageIndex
    // (-1: at the end); every chooser and check box of the frame gets OnKeyPress. The page
    // belongs to PageControl; null (and no page) for a null PageControl.
    QWidget *CreateFilterSortPage(QTabWidget *PageControl, int PageIndex,
                                  const std::function<void(QObject *sender, QChar &key)> &OnKeyPress);
    // Fills the choosers with the data set's sortable fields ("Yok" first); null entries are
    // skipped, nothing happens without the first chooser.
    void FFormSiralamaComboAktar(TKvDataSet *DataSet, const QList<TKvLangComboBox *> &Combos);
    void FFormSiraComboSirala(TKvLangComboBox *Combo);
    // The choices of five choosers and their reverse check boxes, kept per key prefix and
    // window class in "FilterSort.Ini" (layout in KvFilterSortFile.h). Missing or null
    // entries count as no choice. Raise EKvFileError when the file cannot be read or written.
    void FFormSiralamaKaydet(QObject *Component, const QList<TKvLangComboBox *> &Combos,
                             const QList<QCheckBox *> &Checks, const QString &Prefix);
    void FFormSiralamaYukle(QObject *Component, const QList<TKvLangComboBox *> &Combos,
                            const QList<QCheckBox *> &Checks, const QString &Prefix);
    // Adds the line "ORDER BY ..." of the chosen fields to a TKvAdQuery or TKvIBQuery.
    void FFormSiralamaSQLAktar(QObject *Component, QObject *Query, const QString &Prefix);
    // The window class name that keys a component's sort settings (a sort frame: its window's).
    static QString SiralamaFormClassName(QObject *Component);

    // ---- filter wait panel (KvGenelBekleme.cpp) ---------------------------------------------
    // Shows the wait panel "PanelFILTRE" (owned by Form) in the middle of Form (Msg, or
    // "Lütfen Bekleyiniz..." when empty) and disables Form and the actions of ActionList. A
    // start while Form shows its panel keeps the panel and its text and counts one more
    // operation. Only Form's own panel counts, not one of a window Form holds (an MDI child).
    // Never raises.
    void FFormFiltreBasla(QObject *Form, QObject *ActionList, const QString &Msg = QString());
    // (FFormFiltreBitir, declared with the filter collection, removes the panel again.)

    // ---- keyboard shortcuts and menus (KvGenelKisayol.cpp) ----------------------------------
    // The shortcut files lie in KisayolDizini: "MainMenu.ini" and "Database.ini" are lines
    // NAME=VALUE, "ShortCuts.ini" is an ini file with one section per window; values are
    // shortcut texts ("Ctrl+F2", "PgUp"). Nothing here writes them. A file that cannot be
    // read or holds no text counts as missing. Menus are menu bars or menus whose items are
    // QActions known by their object names; an item's click handler is a connection to its
    // triggered signal, its tag the dynamic property "Tag". An action list is an object whose
    // direct children are its actions; the window that owns it is its parent.
    TsDBNavigator *GetDBNavigator16() const;
    void SetDBNavigator16(TsDBNavigator *navigator);
    TsDBNavigator *GetDBNavigator32() const;
    void SetDBNavigator32(TsDBNavigator *navigator);
    // Gives every item of the menu the shortcut "MainMenu.ini" names for it, none when it is
    // not named, hidden (itself or an item above it) or without a click handler.
    void KisayolAktarAnamenu(QWidget *Menu);
    // Gives the actions the shortcuts of the owner's section in "ShortCuts.ini".
    void KisayolAktarForm(QObject *ActionList);
    // Gives the record actions (DsPrior ... DsRefresh) their shortcuts from "Database.ini",
    // or the defaults when there is no usable file, and writes them into DBNavigator32's hints.
    void KisayolAktarNavigator(QObject *ActionList);
    // Dresses a navigator from DBNavigator16 (below 32 pixels high) or DBNavigator32.
    void NavigatorResimAktar(TsDBNavigator *Navigator);
    // Storage is a TKvStorage; the value 1 means the classic menu, 2 the desktop menu.
    void KisayolMenuCaptionAyarla(TKvStorage *Storage, QAction *Item, const QString &ValueName);
    // Switches the menu type and saves the store; throws EKvFileError when the store cannot be
    // saved, leaving the value in memory as it was. Nothing for a null store; Holder and the
    // items may be null.
    void KisayolCubuguDegistir(TKvStorage *Storage, TKvMenuFormlari *Holder, QAction *ClickItem,
                               QAction *CaptionItem, const QString &ValueName);
    bool MenuItemParentKontrol(QAction *Item);
    // The tree's nodes keep the image indexes in these roles; a tree with an image list in its
    // dynamic property "Images" also shows the pictures. The nodes belong to TreeView.
    static constexpr int KvImageIndexRole = Qt::UserRole + 1;
    static constexpr int KvSelectedIndexRole = Qt::UserRole + 2;
    void MenuTreeViewAktar(QWidget *Menu, QTreeWidget *TreeView, int ImageIndex, int SelectedIndex);

    // ---- grid and field helpers (KvGenelGrid.cpp) -------------------------------------------
    // Columns are looked up by field name, compared exactly. A grid's column list is its own
    // columns, or one column per field of its data set when it has none; changing a column of
    // the latter gives the grid its own columns.
    // A copy of the column; none when the grid (or the column) is missing.
    std::optional<TKvGridColumn> GriddeAlanBulCol(TKVRXDBGrid *Grid, const QString &FieldName);
    // -1 when the grid (or the column) is missing.
    int GriddeAlanBulIndex(TKVRXDBGrid *Grid, const QString &FieldName, bool OnlyVisible);
    void GriddeAlanSakla(TKVRXDBGrid *Grid, const QString &FieldName, bool Visible);
    void GriddeAlanSaklaA(TKVRXDBGrid *Grid, const QStringList &FieldNames, bool Visible);
    void GriddeAlanSil(TKVRXDBGrid *Grid, const QStringList &FieldNames);
    // Sizes the grid (or its parent) to show all records; MaxHeight <= 0 sets no limit.
    void GridParentYukseklikAyarla(TKVRXDBGrid *Grid, bool ForParent, int Extra, int MaxHeight);
    // F2 to the grid's open cell editor, then Alt+Down to the focused control (both posted).
    void GridPickListAutoPopup(TKVRXDBGrid *Grid);
    // A read-only full-screen copy of the grid, shown modally; Esc closes it.
    void GridTamEkran(TKVRXDBGrid *Grid) override;
    // SortSelector: a QComboBox or a QListWidget whose items are field origins. Nothing when
    // SortSelector or Field is null; DataSet and Timer may be null.
    void GridTitleClick(TKvDataSet *DataSet, QWidget *SortSelector, TKvField *Field, TKvTimer *Timer);
    QString GetOrigin(const QString &Origin);
    // The point just below the left edge of the current cell, in the grid's parent or on the
    // screen; Point stays for a null grid.
    void GridXY(TKVRXDBGrid *Grid, bool Screen, QPoint &Point);
    void HassasiyetBul(QString &DisplayFormat, QString &EditFormat, quint16 &Hassasiyet, int Precision);
    // Nothing when either data set is null.
    void HassasiyetKopyala(TKvDataSet *Source, TKvDataSet *Target);
    // Objects without a "DisplayFormat" property (and null ones) are skipped; "EditFormat" is
    // set when present.
    void FieldHassAyarla(const QList<QObject *> &Objects, const QString &DisplayFormat, const QString &EditFormat);
    // Calculator edits (TKvCalcEdit) of the list; other objects are skipped.
    void JvCalcHassAyarla(const QList<QObject *> &Objects, const QString &DisplayFormat, int DecimalPlaces);
    // Edits a "|"-separated choice field (or its named part) in the dual list dialog; nothing
    // for a null field, nor when the field is freed while the dialog is open.
    void DualListAyarla(const QStringList &Choices, TKvField *Field, const QString &PartName, const QString &Title,
                        const QString &LeftHeading, const QString &RightHeading);

    // ---- custom filter pages (KvGenelOzelFiltre.cpp) ----------------------------------------
    // A custom filter page is a QScrollArea "SCRL_OZEL" on a data window: one TsGroupBox
    // (Tag 1111) per field the user added, holding the filter edits that suit the field's
    // type (the first one Tag 1112, F_Customized True). Tags are the dynamic property "Tag".
    // The window remembers its fields per class in "FilterCustField.ini"; a window without
    // the scroll box may instead have a chooser "ComboOZEL" whose selected field is kept
    // under "Value" in "FilterCustCriter.ini". Both files lie in IniDizini. The boxes and
    // edits belong to the window.
    // Adds the box of Field (table "." field) unless its edits already exist on the window;
    // nothing for a null scroll box.
    void FFormOzelFiltreCreate(const QString &Caption, const QString &Field, TFieldType DataType,
                               QScrollArea *ScrollBox,
                               const std::function<void(QObject *, QChar &)> &OnKeyPress,
                               const QString &FiltreGrubu);
    void FFormOzelKriterKaydet(QObject *Form);
    // Source is the field chooser whose captions and origins offer the fields (may be null);
    // Tables[i] names the table whose fields get the filter group Groups[i].
    void FFormOzelKriterYukle(QObject *Form, TKvLangComboBox *Source, const QStringList &Tables,
                              TKvDataSet *DataSet, const std::function<void(QObject *, QChar &)> &OnKeyPress,
                              const QStringList &Groups);
    // Frees the window's custom filter boxes and the edits in them. The window remembers the
    // freed edits' names: a later save (FFormOzelKriterKaydet, FFormOzellestirmeKaydet) keeps
    // what the files hold for them instead of erasing what it no longer has.
    void FFormFiltreFree(QObject *Form);

    // ---- filter collection (KvGenelFiltreTopla.cpp; FFormFiltreBitir in KvGenelBekleme.cpp) -
    // Ends one operation of Form's wait panel: the last one removes Form's own panel and
    // enables Form and the actions again (also when no panel is shown), and refreshes Form's
    // look when the application's skin manager is active. Never raises.
    void FFormFiltreBitir(QObject *Form, QObject *ActionList);
    // The components a window owns take part when they are controls with the string property
    // "F_FiltreGrubu" ("F_FilterGroup" on a TKVRXDBGrid); a blank group admits all of them,
    // any other only those whose group equals it exactly. A frame is walked in its place.
    // Collects the condition fragments of the window's filter edits and grids, one per line:
    // appended to the SQL text of a TKvAdQuery or TKvIBQuery (result ''), or, with a null
    // Query, returned as text (CR LF after every line). Other query classes receive nothing.
    QString FFormSQLKodAktar(QObject *Query, QObject *Form, const QString &FiltreGrubu);
    // Empties the enabled filter edits of the group (text '', date 0, time 1.0, value 0).
    void FFormTemizle(QObject *Form, const QString &FiltreGrubu);
    // The object's property "F_Customized"; False when it has none (or there is no object).
    bool KvFiltreCompCustomized(QObject *Object);
    // Hides the tab of Sheet (a page of a QTabWidget; may be null) and the grid's columns of
    // the audit fields KAYDEDEN, DEGISTIREN and DEGISTIRME_TARIHI; the "A" variant removes them.
    void FFormYetkiliDuzenle(QWidget *Sheet, TKVRXDBGrid *Grid);
    void FFormYetkiliDuzenleA(QWidget *Sheet, TKVRXDBGrid *Grid);
    // False for an object that is no control (and for null).
    bool FiltreGrubuUygun(QObject *Component, const QString &FiltreGrubu);
    // Execute handler of a window's "Ctrl+F" action: clicks the window's "Button_FiltreKaydet"
    // (a left press and release at its point 0,0). The window is the action list's parent.
    void FiltreButonuTikla(QObject *Sender);

    // ---- form display (KvGenelForm.cpp; the preparation in KvGenelFormHazirla.cpp) ---------
    // The application's main form is a QMainWindow whose central widget is a QMdiArea (the MDI
    // frame). An application names it with SetMainForm; while it names none, the main window
    // that holds this component (its owner, or an owner above it) is the main form. Not owned;
    // null when there is none (or it was destroyed).
    QMainWindow *MainForm() const;
    void SetMainForm(QMainWindow *form);
    // The main form's MDI area (its central widget); null without one.
    QMdiArea *MainFormMdiArea() const;

    // Asked first: false stops FormGoster.
    using TCanShowEvent = std::function<bool(const QMetaObject *FormClass, qint16 StateCode)>;
    using TKvNotifyEvent = std::function<void(QObject *Sender)>;

    // Shows a window class as an MDI child of the main form: re-activates an open instance
    // (restored when minimised, then sent message 5121 by post), or creates the form, prepares
    // it (translation, header, title, tab-bar entry, PrepareFormComponents, filter button) and
    // sends it 5120, makes it an MDI child and posts it 5142.
    // FormClass: the static meta-object of a QWidget class whose constructor taking its owner is
    //   invokable (Q_INVOKABLE explicit TStokF(QWidget *owner = nullptr)); must not be null.
    // Form: the caller's variable; a guarded pointer, so a form freed meanwhile counts as none.
    //   It receives the form shown. A new form belongs to Owner (may be null); once it is an MDI
    //   child it belongs to its sub-window, which frees it when it closes.
    // TabBar: the application's tab bar (may be null), not kept. FilterMenuSource: the menu the
    //   filter button of an "f_" form drops down (may be null: no button), not owned.
    // StateCode: any negative value means none. A constructor that throws leaves Form as it was
    // and the exception reaches the caller; so does any later step that throws (the header
    // handler, translation, preparation), after the new form was freed. Layout files that can't
    // be written are reported
    // (MesajBilgi, naming the files) once the form is shown.
    void FormGoster(const QMetaObject *FormClass, QPointer<QWidget> &Form, bool MakeMDIChild, bool AllowSeveral,
                    const TCanShowEvent &OnCanShow, const TKvNotifyEvent &OnHeader, TFormTabBar *TabBar,
                    bool HideRecordCount, bool GridKeyVKEnd, QMenu *FilterMenuSource, qint16 StateCode,
                    bool NoSearch, QWidget *Owner);
    // The same for a typed form variable.
    template<class TForm>
    void FormGoster(QPointer<TForm> &Form, bool MakeMDIChild, bool AllowSeveral, const TCanShowEvent &OnCanShow,
                    const TKvNotifyEvent &OnHeader, TFormTabBar *TabBar, bool HideRecordCount, bool GridKeyVKEnd,
                    QMenu *FilterMenuSource, qint16 StateCode, bool NoSearch, QWidget *Owner)
    {
        QPointer<QWidget> form = Form.data();
        FormGoster(&TForm::staticMetaObject, form, MakeMDIChild, AllowSeveral, OnCanShow, OnHeader, TabBar,
                   HideRecordCount, GridKeyVKEnd, FilterMenuSource, StateCode, NoSearch, Owner);
        Form = qobject_cast<TForm *>(form.data());
    }

    // What PrepareFormComponents is given and what it collects while it walks one form.
    struct TKvFormPrepare
    {
        bool HideRecordCount = false;
        bool GridKeyVKEnd = true;
        // Characters already given as tab accelerators on this form (compared without case).
        QStringList UsedAccelerators;
        // The form being prepared (the first container when empty): the shortcuts of its
        // action lists work while the focus is in it. Not owned.
        QPointer<QWidget> Form;
        // Found on the way; not owned.
        QPointer<QObject> ShortCutList; // the action list "ActionKS"
        QPointer<QStatusBar> StatusBar; // the last status bar
        QPointer<QObject> SkinProvider;
        // Layout files of the grids that could not be written (their messages).
        QStringList Errors;
    };
    // Prepares the components of Container (a form or a frame; nothing for null) in component
    // order, frames walked in their place: action lists "ActionKS" and "ActionDS", navigators,
    // the record buttons BtnFirst ... BtnLast, the action "KAYIT_SAYISI", data grids (loaded,
    // linked to this component, given the grids' popup menu, layout and tab order loaded),
    // tab sheets, status bars, combo boxes, filter date and time edits, panels, data-aware
    // date edits, group boxes and "F_Collate" controls (components/README.md names the Qt
    // widget of each case).
    void PrepareFormComponents(QObject *Container, TKvFormPrepare &State);
    // Caption with "&" before the character chosen as its accelerator; Used collects them. A
    // caption that has an accelerator already, or no free character, is given back as it is.
    static QString PickTabAccelerator(const QString &Caption, QStringList &Used);

    // Sizes Form (an MDI child: its sub-window) to the main form: mode 0 only moves it to 0,0;
    // 1 and 2 fill the main form's width (2 with a maximize icon, maximized when asked), 3 as
    // well less a scroll bar, its current size becoming its minimum. Nothing for null.
    void FormBoyutlandir(QWidget *Form, quint8 SizeMode, bool Maximize);
    // FormBoyutlandir with FormBoyutTipi and FormMaksimize.
    void FormBoyutlandirA(QWidget *Form);
    // The header's double-click: the window that holds Sender goes from maximized to normal,
    // else, when it has a maximize icon, it is maximized.
    void FormMinimizeMaximize(QObject *Sender);
    // A form's short-cut handler: Ctrl+Tab (with Shift: backwards) turns the pages of the page
    // control that holds the focus in the active MDI child; Handled tells whether it did.
    void FormShortCut(QKeyEvent *Key, bool &Handled);
    // Brings every MDI child of Form (a main form or an MDI area) to the front and asks it to
    // close, then waits (the event loop running) until none is left or 3000 ms have passed.
    // Whether none is left.
    bool ChildFormClose(QWidget *Form);
    // The first open MDI child of the main form that is of FormClass (or derived from it) and,
    // unless StateCode is negative, has the property FormDurumKodu equal to it; null when none.
    // Not owned.
    QWidget *FindFormClass(const QMetaObject *FormClass, int StateCode);
    // The component of Owner with exactly this name, frames searched in their place (a frame
    // itself never matches); null when none. Not owned.
    QObject *FindComponent(QObject *Owner, const QString &Name);
    // The first parent of Control (not for a form) that is of Class, the walk ending at a form
    // that is not; null when none. Not owned.
    QObject *ComponentParentBulClass(QObject *Control, const QMetaObject *Class);
    // Whether Component is a parent of Control, the walk ending at a form.
    bool ComponentParentBulComp(QObject *Control, QObject *Component);

    // ---- form settings files (KvGenelFormAyar.cpp) ------------------------------------------
    // A window saves its sort page, the filter types of its customised filter edits and its
    // custom filter fields when it closes and restores them when it opens. Every step runs even
    // when one fails; the failures are raised together at the end (EKvFileError naming the
    // files). The customisation file is IniDizini + "FilterCustCriter" + Suffix + ".ini", a
    // section per window class (Section, when given, names another one: a criteria set's).
    void FFormAyarKaydet(QObject *Window, const QString &Prefix);
    // Tables[i] names the table whose custom filter fields get the filter group Groups[i]; the
    // custom filter fields are rebuilt from DataSet's fields (may be null: none).
    void FFormAyarYukle(QObject *Window, const QStringList &Tables, const QStringList &Groups, TKvDataSet *DataSet,
                        const std::function<void(QObject *, QChar &)> &OnKeyPress, const QString &Prefix);
    // Nothing while the window's property NesneOzellestirmeYuklendi is true. Raises EKvFileError
    // when the file cannot be read or written (it stays as it was).
    void FFormOzellestirmeKaydet(QObject *Window, const QString &Suffix, const QString &Section = QString());
    // A stored filter type that its edit's kind does not have is ignored.
    void FFormOzellestirmeYukle(QObject *Window, const QString &Suffix, const QString &Section = QString());

    // ---- saved filter criteria (KvGenelKriter.cpp) ------------------------------------------
    // Stores the window's text, number and date filters as a set in the ini file FileName
    // (section: Section, or for a new set the window class, "|" and a name the user types).
    // Asks before overwriting a set; a cancelled question or name ends quietly, an invalid name
    // (blank, or holding "]" or a line break) is told to the user and ends with EKvSilentAbort.
    // Raises EKvFileError when the file cannot be read or written (it stays as it was).
    void FFormPopupKriteriKaydet(QObject *Window, const QString &FileName, const QString &Section);
    // Clears the window's filters ("TemizleA") and fills them from the set.
    void FFormPopupKriteriYukle(QObject *Window, const QString &FileName, const QString &Section);

    // ---- skin settings (KvGenelSkin.cpp over KvSkinSetting.h) -------------------------------
    // WParam of message 5144: the address of a variable holding a TKvSkinManager (not owned);
    // nothing when the address or the variable is null. Errors are shown, not raised.
    void ShowSkinSettingsFromMessage(quintptr skinManagerAddress);

protected:
    bool event(QEvent *e) override;

private:
    // The filter button "Button_FiltreKaydet" on state's status bar (KvGenelForm.cpp).
    void addFilterButton(QWidget *form, TKvFormPrepare &state, QMenu *menu);
    // One component's case of PrepareFormComponents (KvGenelFormHazirla.cpp).
    void prepareComponent(QObject *component, TKvFormPrepare &state, bool skinActive);
    void prepareGrid(TKVRXDBGrid *grid, TKvFormPrepare &state);

    bool m_dbIsUnicode = false;
    QPointer<TFileSearch> m_fileSearch;
    QPointer<TKvBalloonHint> m_balloonHint;
    QPointer<QMainWindow> m_mainForm;
};
