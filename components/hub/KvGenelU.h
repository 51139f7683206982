#pragma once
// TKvGenelCmp: the library's general component. One per program; it carries the settings
// every other library unit needs and publishes the shared operations as methods. Its
// operations are implemented in one source file per concern (KvGenel*.cpp).
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QWidget>

#include "FileSearch.h"
#include "KvGenelServices.h"
#include "KvBalloonHint.h"
#include "KvDBNavigator.h"
#include "KvConnection.h"
#include "KvFieldType.h"
#include "KvFilterType.h"
#include "KvTypes.h"

class TKvDataSet;
class TKvField;
class TKvParam;

// A method of the notify-event kind as message 5143 carries it: the object in WParam and
// the code in LParam. The code is called with the object and the sender.
using TKvNotifyCode = void (*)(void *object, QObject *sender);

class TKvGenelCmp : public KvGenelServices
{
    Q_OBJECT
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
    explicit TKvGenelCmp(QObject *owner = nullptr);
    ~TKvGenelCmp() override;

    // ---- published properties --------------------------------------------------------
    TDatabaseType DatabaseType = dbtFirebird;
    QString DBUserName;
    QString DBPassword;
    QString DBCharSet;
    QString DBCollate;
    QString DBServer;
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
    TFileSearch *GetFileSearch() const { return m_fileSearch; }
    void SetFileSearch(TFileSearch *fileSearch) { m_fileSearch = fileSearch; }
    TKvBalloonHint *GetBalloonHint() const override { return m_balloonHint; }
    void SetBalloonHint(TKvBalloonHint *hint) { m_balloonHint = hint; }

    // ---- shared state -----------------------------------------------------------------
    QString ScriptHataMetni;
    bool DilDosyasiCikariliyor = false;
    quint8 FormBoyutTipi = 0;
    bool FormMaksimize = false;
    TFiltreDateType FiltreTarihTipi = dtTimeStamp;
    // The last synchronised server date and the tick count of that moment.
    double ServerTarih = 0;
    quint64 ServerTarihTick = 0;

    // ---- the hidden window --------------------------------------------------------------
    // Host programs post to WindowHandle(); the messages run from the event loop.
    QObject *WindowHandle() { return this; }
    static void PostMessage(QObject *window, int msg, quintptr wParam, quintptr lParam);
    static qintptr SendMessage(TKvGenelCmp *window, int msg, quintptr wParam, quintptr lParam);
    virtual qintptr WndProc(int msg, quintptr wParam, quintptr lParam);

    // ---- general component --------------------------------------------------------------
    void Assign(const TKvGenelCmp *source);

    // ---- messages -----------------------------------------------------------------------
    void MesajBilgi(const QString &Msg, quint16 MesajTipi, QWidget *ACtrl = nullptr) override;
    void MesajBilgiB(const QString &Msg, QWidget *ACtrl = nullptr);
    void MesajBilgiExit(bool Cond, const QString &Msg, quint16 MesajTipi, QWidget *ACtrl = nullptr);
    void MesajBilgiExitB(bool Cond, const QString &Msg, QWidget *ACtrl = nullptr);
    void MesajBilgiExitDs(TKvDataSet *DataSet, bool Cond, const QString &Msg, quint16 MesajTipi,
                          QWidget *ACtrl = nullptr);
    bool MesajBilgiExitF(bool Cond, const QString &Msg, quint16 MesajTipi, QWidget *ACtrl = nullptr);
    int MesajGosterONAY(quint8 Kind, quint16 Style);
    int MesajYESNO(const QString &Msg, int Style1, int Style2);
    void KvAbort(QObject *Form, QObject *ActionList, TKvDataSet *DataSet);
    void SetFocus(QWidget *Control);
    void ControlExitMessage();
    void KeyPressKontrol(QWidget *Form, QChar &Key);
    void TabMesaj(QWidget *Form, QChar &Key);
    bool YetkilimiFunc() const;

    // ---- translation --------------------------------------------------------------------
    QString LangStrEncode(const QString &Text);
    QString LangStrDecode(const QString &Text);
    QString EncodeLineBreak(const QString &Text, const QString &Sep);
    QString DecodeLineBreak(const QString &Text, const QString &Sep);
    void ControlDilYukle(QObject *Form) override;
    // Storage: a TKvStorage (value set in memory only) or an ini file (written at once).
    void IlkCalistirmaDilAyarla(QObject *Storage, const QString &Name);
    void IlkCalistirmaDilAyarla(kv::IniFile *Storage, const QString &Name);
    bool TurkceAraYuz();
    void VeritabaniDilDosyasiCikarTek(const QString &FileName, QObject *Form);
    void VeritabaniDilDosyasiCikarToplu(const QString &FileName);
    // The developer switch file and the dumped-window list (below the program folder).
    static QString DilSablonuAnahtarDosyasi();
    static QString DilSablonuPencereListesi();
    QString _(const QString &text) override;


    // ---- folders ------------------------------------------------------------------------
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


    // ---- machine, system and shell --------------------------------------------------------
    QString BiosDate();
    bool IsOSNT();
    bool ProgramOSControl(quint8 MaxCode, const QString &ProgramName);
    int CalisanProgramSay(const QString &ExeName);
    int GetTerServExeCount();
    QString GetLocalIP();
    QString GetMACAddress();
    void MailTo(const QString &Address);
    bool ShellExec(const QString &FileName, const QString &Params);
    // Map: lines "class name=topic".
    bool RunCHMFile(const QString &FileName, QObject *Obj, const QStringList &Map);
    int SpoolFile(const QString &FileName, const QString &PrinterName);
    bool FileIsPicture(const QString &FileName);
    // Throws EKvFileError when the file cannot be opened.
    int GetFileHeader(const QString &FileName);
    QString FileLoadToString(const QString &FileName, const QString &Name);
    void StringSaveToFile(const QString &Text, const QString &FileName);
    void KvDelay(int MSecs);
    double GetDate(double Value);
    double GetTime(double Value);
    double GetLastTime();
    int GetWindowsVersion();
    bool IsRemoteSession();
    QString GetMachine() override;
    void WebTo(const QString &URL);


    // ---- values and texts ---------------------------------------------------------------
    QString BooleanToStr(bool Value, const QString &TrueText, const QString &FalseText) override;
    bool StrToBoolean(const QString &S, const QString &TrueText, const QString &FalseText, bool Default) override;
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
    QString KvUpperCase(const QString &S) override;
    QString FUPEng(const QString &S);
    QChar CharFUpEng(QChar C);
    QString NumaraUret(double Value, int Width);
    QString GenerateRandomString();
    QString StringGetPart(const QString &S, const QString &Name);
    // Throws std::out_of_range for a closing tag without its opening tag.
    QString StringSetPart(const QString &S, const QString &Name, const QString &Value);
    // Field: an object publishing its text as "AsString"; its data set (the field's parent)
    // is put in edit state through its invokable Edit().
    QString BlobGetPart(QObject *Field, const QString &Name);
    void BlobSetPart(QObject *Field, const QString &Name, const QString &Value);
    // Throws std::invalid_argument when an entry is not a number; the list stays as it was.
    void StringListExtendedSort(QStringList &List);
    void SetStringArrayYuz(QString (&Slots)[100], const QStringList &Values, bool Clear);
    int GetTextWidth(QWidget *Form, const QString &S);
    double KesisenSureExt(double Start1, double End1, double Start2, double End2);
    int KesisenSureInt(double Start1, double End1, double Start2, double End2);
    QString AdSoyadAyir(const QString &FullName, qint16 Part);


    // ---- control-state helpers ------------------------------------------------------------
    QString AccellTemizle(const QString &Text);
    void ActionListEnabled(QObject *ActionList, bool Enabled);
    void ActionVsbEnb(class QAction *Action, bool Value);
    void ControlsEnabled(QWidget *Container, bool Enabled) override;
    void PageControlHideAllTabs(class QTabWidget *PageControl, QWidget *Sheet);
    void PageControlChange(class QTabWidget *PageControl);
    void TabSheetOnShow(QWidget *Sheet);
    void PanelBackground(const QList<QWidget *> &Controls) override;
    int ControlGetTopStart(QObject *Owner);
    void ThemeControlRefresh(QObject *Owner);
    void StatusBarRefresh(class QStatusBar *StatusBar);
    void SBarProgressOlst(class QProgressBar *Gauge, class QStatusBar *StatusBar, int Left, const QString &Text);


    // ---- panel popups and form tabs ---------------------------------------------------------
    int PanelFormGoster(QWidget *Panel, const QString &Title, bool KeepSize, bool ShowHeader) override;
    void PanelPopupGoster(QWidget *Panel, QWidget *Anchor, const QString &Title, bool ShowHeader, bool Activate);


    // ---- ciphers ------------------------------------------------------------------------
    // The complement cipher: every UTF-16 code unit becomes 65535 minus itself (self-inverse).
    QString EnDeCrypt(const QString &Text);
    // The server function ENDECRYPT applied to Text; raises EDatabaseError when the server
    // gives no value (a text is never handed back unciphered as if it were).
    QString EnDeCryptDB(TKvConnection *Connection, const QString &Text, int Key);
    // Blowfish with a Base64 text form (envelope in KvCipher.h); raise EKvCipherError for an
    // empty password and for a text that does not decrypt.
    QString MadSifrele(const QString &Text, const QString &Password);
    QString MadSifreCoz(const QString &Text, const QString &Password);


    // ---- database connection and data sets ------------------------------------------------
    void ConnectDatabase(TKvConnection *Source, TKvConnection *Target, const QString &Database, bool Connect);
    bool ConnectionLost(QObject *Sender, const QString &Msg);
    class TKvAdQuery *QueryCreate(TKvConnection *Connection, const QString &SQL, bool Unidirectional);
    class TKvIBQuery *QueryCreateIB(TKvConnection *Database, const QString &SQL, bool Unidirectional);
    void QueryMathAyarla(TKvDataSet *Query);
    void QueryMathAyarlaIB(class TKvIBQuery *Query);
    void QueryMathAyarlaBase(QStringList &Lines, QString &Text);
    bool IsSQLFirst(const QString &SQL);
    bool DataSetAcInt(TKvDataSet *DataSet, const QVariantList &Params);
    bool DataSetAcIntA(class TKvAdQuery *DataSet, const QVariantList &Params, bool Force);
    bool DataSetAcIntIB(TKvDataSet *DataSet, const QVariantList &Params);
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
    void DsKayitSil(TKvDataSet *DataSet, TKvConnection *Connection, TKvConnection *Connection2,
                    QStringList &Statements, QStringList &Statements2);
    bool DsLocate(TKvDataSet *DataSet, const QString &KeyFields, const QVariantList &Values, bool Reopen);
    void EmptyTempTable(TKvConnection *Connection, const QString &TableName, qint64 UserID);
    QString GetTableSuffix(qint64 UserID);
    int FieldOldValueInt(TKvField *Field, int Mode);
    void FieldToUnicode(QObject *Form, bool Force);
    TKvParam &ParamByName(TKvDataSet *Query, const QString &Name);
    void AssignDsRecord(TKvDataSet *Source, TKvDataSet *Target, const QStringList &Except);
    bool FormClose_DsKontrol(TKvDataSet *DataSet);
    void DBIndexSetEnabled(QObject *Connection, bool Enable);
    bool ReBuildIndexInFB(TKvConnection *Connection);
    void GetDBEngineVersion(QObject *Connection, QString &Version);


    // ---- SQL execution, scripts and transactions --------------------------------------------
    void SQLCalistir1(TKvConnection *Connection, const QString &SQL, const QVariant &Default, QVariant &Value);
    bool SQLCalistir2(TKvDataSet *Query, const QString &SQL);
    void SQLCalistirIB1(class TKvIBSQL *IBSQL, const QString &SQL, const QVariant &Default, bool CloseAfter,
                        bool Commit, QVariant &Value);
    bool SQLCalistirIB2(TKvDataSet *DataSet, const QString &SQL);
    void SQLCalistirIB3(TKvTransaction *Transaction, const QString &SQL, const QVariant &Default, bool Commit,
                        QVariant &Value);
    bool SQLCalistirIB4(class TKvIBDataSet *DataSet, const QString &SQL);
    bool SQLCalistirScr(TKvConnection *Connection, const QList<QStringList *> &Lists, bool Commit,
                        const QString &Terminator, bool ShowCursor);
    bool SQLCalistirScrIB(TKvTransaction *Transaction, const QList<QStringList *> &Lists, bool Commit,
                          const QString &Terminator, bool ShowCursor);
    void ExecProc(TKvDataSet *Query);
    void TrsCommit(TKvConnection *Connection);
    void TrsRollBack(TKvConnection *Connection);
    void TrsCommitIB(TKvTransaction *Transaction);
    void TrsRollbackIB(TKvTransaction *Transaction);
    void TrsCommitA(TKvConnection *Connection, const QList<TKvDataSet *> &DataSets, const QList<QStringList *> &Lists,
                    bool ShowCursor, bool Commit);
    void TrsCommitB(TKvConnection *Connection, const QList<TKvDataSet *> &DataSets, const QList<QStringList *> &Lists,
                    TKvConnection *Connection2, QStringList *Statements2);
    void TrsRollbackA(const QList<TKvDataSet *> &DataSets);
    // The script components' error events.
    void ScriptErrorEvent(const QString &Message) { ScriptHataMetni = Message; }
    void IBScriptErrorEvent(const QString &Error) { ScriptHataMetni = Error; }


    // ---- database error messages and error log ----------------------------------------------
    void HataMesajBul(TKvConnection *Connection, QObject *Sender, const QString &ErrorText, QString &Msg);
    void UNIQUEMesajBul(TKvConnection *Connection, const QString &ErrorText, QString &Msg);
    void AddError(const QString &Text);


    // ---- SQL text builders ------------------------------------------------------------------
    // Date and time values are days since 30.12.1899 (time 1.0 is no time).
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
    QString KvSQLListFunc(TKvDataSet *DataSet, const QString &FieldName, bool Quote);
    void SQLInsertEkle(QStringList &List, const QString &Table, const QStringList &Fields, const QStringList &Values);
    QString AliasReplaceStr(const QString &S, const QStringList &OldAliases, const QStringList &NewAliases);
    void AliasReplace(TKvDataSet *Query, const QStringList &OldAliases, const QStringList &NewAliases);
    void SQLSUM(class TKvAdQuery *Target, class TKvAdQuery *Source, const QString &FirstLine, const QString &Extra);
    void SQLSUMIB(class TKvIBQuery *Target, class TKvIBQuery *Source, const QString &FirstLine,
                  const QString &Extra);


    // ---- edits and filter controls ------------------------------------------------------------


    // ---- combo and pick-list fillers ----------------------------------------------------------
    // Combo boxes get the first column of a query's rows as items; the optional values list
    // gets the second column, one entry per row, parallel to each combo box's items.
    // Two-list controls are TKvLangComboBox (items and FieldList). A grid column receives its
    // pick list through its "PickList" property. Query errors reach the caller.
    QStringList PersonelList;
    void ComboVeriAktar(TKvConnection *Connection, const QString &SQL, const QList<class QComboBox *> &Combos,
                        bool AddBlank, QStringList *Values);
    void ComboVeriAktarIB(TKvConnection *Database, const QString &SQL, const QList<class QComboBox *> &Combos,
                          bool AddBlank, QStringList *Values);
    void ComboVeriAktarBase(TKvDataSet *DataSet, const QList<class QComboBox *> &Combos, bool AddBlank,
                            QStringList *Values);
    void ComboVeriAktarB(TKvConnection *Connection, const QString &SQL, const QList<class TKvLangComboBox *> &Controls);
    void ComboVeriAktarC(TKvConnection *Connection, const QString &SQL, const QList<class TKvLangComboBox *> &Controls,
                         bool AddBlank);
    void PickListVeriAktar(TKvConnection *Connection, const QString &SQL, QObject *Column);
    void PickListVeriAktarIB(TKvConnection *Database, const QString &SQL, QObject *Column);
    void PersonelComboYukle(const QList<class QComboBox *> &Combos);
    void ComboBoxAutoDropDownWidht(class QComboBox *Combo);
    void ComboDropDown(QObject *Sender) override;
    void SendDropdownMsg(class QToolButton *Button);


    // ---- record navigation and record counts -----------------------------------------------
    // Moves a record card to the first, previous, next or last record: along ListDS when it is
    // assigned and has an owner, otherwise by asking the database for the neighbouring key.
    // The card is a TKvAdQuery or a TKvIBDataSet; the buttons are compared by identity.
    void DsPriorNext(TKvDataSet *ListDS, TKvDataSet *CardDS, QObject *Button, QObject *BtnFirst, QObject *BtnLast,
                     QObject *BtnPrior, QObject *BtnNext, QWidget *PriorCtrl, QWidget *NextCtrl,
                     const QString &TableName, const QString &KeyField, const QString &Where);
    // Record counts: -1 (or Default) when the count statement fails.
    int KayitSayisiAl1(class TKvAdQuery *Query, const QString &TableName, const QString &CountExpr);
    int KayitSayisiAl2(TKvConnection *Connection, const QString &TableName, const QString &CountExpr,
                       const QString &Where, int Default);
    void KayitSayisiAlBase(const QString &SQL, const QString &CountField, QString &Text);
    // DataSet: a TKvIBDataSet or a TKvIBQuery.
    int KayitSayisiAlIB1(TKvDataSet *DataSet, const QString &TableName, const QString &CountExpr);
    int KayitSayisiAlIB2(class TKvIBSQL *IBSQL, const QString &TableName, const QString &CountExpr,
                         const QString &Where, int Default);
    qint64 KayitSayisiAlIB3(TKvDataSet *DataSet, const QString &CountField);


    // ---- generators and server clock --------------------------------------------------------
    // The next value of a generator (Increment 0 reads the current one); -1 when none could be
    // drawn. NewKodu takes the name before the increment, the dialect operations after it.
    qint64 NewKodu(TKvConnection *Connection, const QString &GeneratorName, int Increment);
    int NewKoduFB(TKvConnection *Connection, int Increment, const QString &GeneratorName);
    int NewKoduMSSQL(TKvConnection *Connection, int Increment, const QString &GeneratorName);
    // Firebird's GEN_ID directly, in Transaction (started and committed here when it was idle).
    int NewKoduFBIB(TKvConnection *Database, TKvTransaction *Transaction, int Increment,
                    const QString &GeneratorName);
    // Fills an empty key field with the generator's next value.
    void NewKoduField(TKvConnection *Connection, TKvField *Field, const QString &GeneratorName);
    // The server's current time in days since 30.12.1899; 0 when the statement fails. The
    // connection's pack decides the runner (IBX: its default transaction, no commit).
    double GetServerDate(TKvConnection *Connection);
    // Starts the server clock: ServerTarih is read from ServerTarihDB now and then advanced by
    // the tick count every second, read again only when the tick count wraps.
    void ServerTarihCreate();
    void ServerTarihTimerTimer();
    class QTimer *ServerTarihTimer = nullptr; // owned; created by ServerTarihCreate
    QPointer<TKvConnection> ServerTarihDB;    // set by the host program; none: the clock stands
    // Milliseconds of a monotonic clock, wrapping at 32 bits (a steady clock when empty);
    // tests may replace it.
    std::function<quint32()> TickCount;


    // ---- memory data sets in ini files and form placement -------------------------------------
    // One section "RecNo<n>" per record, one key per field. The file is replaced atomically.
    void JvMemorySaveToFile(TKvDataSet *DataSet, const QString &FileName);
    // Appends the file's records to the data set (a missing file appends nothing).
    void JvMemoryLoadFromFile(TKvDataSet *DataSet, const QString &FileName);
    // Gives Placement an ini storage in the form-settings folder named after Form's class and
    // restores the window's placement from it.
    void CreateJvStorage(QObject *Form, class TJvFormPlacement *Placement);


    // ---- period analysis --------------------------------------------------------------------
    // Period types: 0 day, 1 week, 2 month, 3 quarter, 4 half year, 5 year. Dates are days
    // since 30.12.1899; PeriodEnd is left alone when there is no label.
    QString AnalizGunBul(double Date, int PeriodType, double &PeriodEnd);
    // The label of a period code as the database function ANALIZGUNBUL returns it; raises
    // EKvConvertError for a code whose numbers or date do not convert.
    QString AnalizGunBulDB(const QString &Code);


    // ---- amounts in words ---------------------------------------------------------------------
    // Turkish, one joined word per amount; raises EKvConvertError for a negative amount and for
    // one of 10^15 or more.
    QString SayiyiYaziyaCevir(double Value, int Decimals, const QString &Currency, const QString &SubCurrency);
    // English; "ERROR:" for an amount it cannot write.
    QString SayiyiYaziyaCevirEng(double Value, int Decimals, const QString &Currency, const QString &SubCurrency);


    // ---- identity numbers, phone numbers and taxes ----------------------------------------------
    bool CheckTCNoA(const QString &S);
    void CheckTCNoB(const QString &S, QWidget *Control);
    QString CepTelKontrol(const QString &S);
    QString CepTelHarfDuzelt(const QString &S);
    double KDVTutariHesapla(double Amount, double Rate, int Decimals);
    void StringToTevkifat(const QString &S, int &Numerator, int &Denominator);
    double TevkifatHesaplaAlis(double Vat, int Numerator, int Denominator, int Decimals);
    double TevkifatHesaplaSatis(double Vat, int Numerator, int Denominator, int Decimals);
    QString BorcAlacakHesapla(double Debit, double Credit, int Decimals, const QString &DebitText,
                              const QString &CreditText, const QString &ZeroText);


    // ---- pictures and file attachments ----------------------------------------------------
    // Picture files become JPEG; unknown or missing files give a message and change nothing.
    // Damaged pictures raise EInvalidGraphic, unreadable files EKvFileError.
    void ConvertToJPG(const QString &FileName, class TJPEGImage *Jpeg);
    void ConvertToJPG2(const QString &Source, const QString &Dest);
    // Shows the control's picture full size in a small modal window.
    void FotoGoster(class TImage *Image);
    void FotoGoster32(class TImage32 *Image);
    // The first kind (JPEG, metafile, icon, GIF, bitmap) that reads Stream; null when none
    // does. The graphic is shared and overwritten by the next call: copy it to keep it.
    class TKvGraphic *GraphicFromStream(const QByteArray &Stream);
    // File attachments in a blob field of a record (fields DOSYAADI, BAGKODU, DOSYA_KAPASITE,
    // ZIPLI_DOSYA, OZELKODU), zlib-compressed or as they are. Damaged compressed data raises
    // EKvZlibError before any file is written or opened; database errors reach the caller.
    void GDBAddEditFile(const QString &FileName, const QString &BagKodu, TKvField *Field, bool Insert, int MaxKB,
                        bool Compress, const QString &Unused = QString());
    // Image: a TImage, a TImage32 or null.
    void GDBFileLoad(const QString &FileName, QWidget *Image, TKvField *Field, bool ReStore, bool Open,
                     const QString &Verb);
    void GDBFileSaveAs(const QString &FileName, TKvField *Field, const QString &Target);


    // ---- database server management ----------------------------------------------------------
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


    // ---- sort page and the sort settings file ---------------------------------------------------
    // The sort page "TabSIRA" with the sort frame "FR_FilterSort1" on it, inserted at PageIndex
    // (-1: at the end); every chooser and check box of the frame gets OnKeyPress.
    QWidget *CreateFilterSortPage(class QTabWidget *PageControl, int PageIndex,
                                  const std::function<void(QObject *sender, QChar &key)> &OnKeyPress);
    // Fills the choosers with the data set's sortable fields ("Yok" first); null entries are
    // skipped, nothing happens without the first chooser.
    void FFormSiralamaComboAktar(TKvDataSet *DataSet, const QList<class TKvLangComboBox *> &Combos);
    void FFormSiraComboSirala(class TKvLangComboBox *Combo);
    // The choices of five choosers and their reverse check boxes, kept per key prefix and
    // window class in "FilterSort.Ini" (layout in KvFilterSortFile.h). Missing or null
    // entries count as no choice. Raise EKvFileError when the file cannot be read or written.
    void FFormSiralamaKaydet(QObject *Component, const QList<class TKvLangComboBox *> &Combos,
                             const QList<class QCheckBox *> &Checks, const QString &Prefix);
    void FFormSiralamaYukle(QObject *Component, const QList<class TKvLangComboBox *> &Combos,
                            const QList<class QCheckBox *> &Checks, const QString &Prefix);
    // Adds the line "ORDER BY ..." of the chosen fields to a TKvAdQuery or TKvIBQuery.
    void FFormSiralamaSQLAktar(QObject *Component, QObject *Query, const QString &Prefix);
    // The window class name that keys a component's sort settings (a sort frame: its window's).
    static QString SiralamaFormClassName(QObject *Component);


    // ---- filter wait panel ----------------------------------------------------------------------
    // Shows the wait panel "PanelFILTRE" in the middle of Form (Msg, or "Lütfen Bekleyiniz..."
    // when empty) and disables Form and the actions of ActionList. Never raises.
    void FFormFiltreBasla(QObject *Form, QObject *ActionList, const QString &Msg = QString());
    // (FFormFiltreBitir, declared with the filter collection, removes the panel again.)


    // ---- keyboard shortcuts and menus -------------------------------------------------------------
    // The shortcut files lie in KisayolDizini: "MainMenu.ini" and "Database.ini" are lines
    // NAME=VALUE, "ShortCuts.ini" is an ini file with one section per window; values are
    // shortcut texts ("Ctrl+F2", "PgUp"). Nothing here writes them. A file that cannot be
    // read or holds no text counts as missing. Menus are menu bars or menus whose items are
    // QActions known by their object names; an item's click handler is a connection to its
    // triggered signal, its tag the dynamic property "Tag". An action list is an object whose
    // direct children are its actions; the window that owns it is its parent.
    TsDBNavigator *GetDBNavigator16() const { return DBNavigator16; }
    void SetDBNavigator16(TsDBNavigator *navigator) { DBNavigator16 = navigator; }
    TsDBNavigator *GetDBNavigator32() const { return DBNavigator32; }
    void SetDBNavigator32(TsDBNavigator *navigator) { DBNavigator32 = navigator; }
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
    void KisayolMenuCaptionAyarla(class TKvStorage *Storage, class QAction *Item, const QString &ValueName);
    // Switches the menu type and saves the store; throws EKvFileError when the store cannot be
    // saved, leaving the value in memory as it was.
    void KisayolCubuguDegistir(class TKvStorage *Storage, class TKvMenuFormlari *Holder, class QAction *ClickItem,
                               class QAction *CaptionItem, const QString &ValueName);
    bool MenuItemParentKontrol(class QAction *Item);
    // The tree's nodes keep the image indexes in these roles; a tree with an image list in its
    // dynamic property "Images" also shows the pictures.
    static constexpr int KvImageIndexRole = Qt::UserRole + 1;
    static constexpr int KvSelectedIndexRole = Qt::UserRole + 2;
    void MenuTreeViewAktar(QWidget *Menu, class QTreeWidget *TreeView, int ImageIndex, int SelectedIndex);



    // ---- data-aware grid ----------------------------------------------------------------------------


    // ---- grid and field helpers ----------------------------------------------------------------
    // Columns are looked up by field name, compared exactly. A grid's column list is its own
    // columns, or one column per field of its data set when it has none; changing a column of
    // the latter gives the grid its own columns.
    std::optional<struct TKvGridColumn> GriddeAlanBulCol(class TKVRXDBGrid *Grid, const QString &FieldName);
    int GriddeAlanBulIndex(class TKVRXDBGrid *Grid, const QString &FieldName, bool OnlyVisible);
    void GriddeAlanSakla(class TKVRXDBGrid *Grid, const QString &FieldName, bool Visible);
    void GriddeAlanSaklaA(class TKVRXDBGrid *Grid, const QStringList &FieldNames, bool Visible);
    void GriddeAlanSil(class TKVRXDBGrid *Grid, const QStringList &FieldNames);
    // Sizes the grid (or its parent) to show all records; MaxHeight <= 0 sets no limit.
    void GridParentYukseklikAyarla(class TKVRXDBGrid *Grid, bool ForParent, int Extra, int MaxHeight);
    // F2 to the grid's open cell editor, then Alt+Down to the focused control (both posted).
    void GridPickListAutoPopup(class TKVRXDBGrid *Grid);
    // A read-only full-screen copy of the grid, shown modally; Esc closes it.
    void GridTamEkran(class TKVRXDBGrid *Grid) override;
    // SortSelector: a QComboBox or a QListWidget whose items are field origins.
    void GridTitleClick(TKvDataSet *DataSet, QWidget *SortSelector, TKvField *Field, class TKvTimer *Timer);
    QString GetOrigin(const QString &Origin);
    // The point just below the left edge of the current cell, in the grid's parent or on the
    // screen.
    void GridXY(class TKVRXDBGrid *Grid, bool Screen, QPoint &Point);
    void HassasiyetBul(QString &DisplayFormat, QString &EditFormat, quint16 &Hassasiyet, int Precision);
    void HassasiyetKopyala(TKvDataSet *Source, TKvDataSet *Target);
    // Objects without a "DisplayFormat" property are skipped; "EditFormat" is set when present.
    void FieldHassAyarla(const QList<QObject *> &Objects, const QString &DisplayFormat, const QString &EditFormat);
    // Calculator edits (TKvCalcEdit) of the list; other objects are skipped.
    void JvCalcHassAyarla(const QList<QObject *> &Objects, const QString &DisplayFormat, int DecimalPlaces);
    // Edits a "|"-separated choice field (or its named part) in the dual list dialog.
    void DualListAyarla(const QStringList &Choices, TKvField *Field, const QString &PartName, const QString &Title,
                        const QString &LeftHeading, const QString &RightHeading);


    // ---- custom filter pages --------------------------------------------------------------------
    // A custom filter page is a QScrollArea "SCRL_OZEL" on a data window: one TsGroupBox
    // (Tag 1111) per field the user added, holding the filter edits that suit the field's
    // type (the first one Tag 1112, F_Customized True). Tags are the dynamic property "Tag".
    // The window remembers its fields per class in "FilterCustField.ini"; a window without
    // the scroll box may instead have a chooser "ComboOZEL" whose selected field is kept
    // under "Value" in "FilterCustCriter.ini". Both files lie in IniDizini.
    // Adds the box of Field (table "." field) unless its edits already exist on the window.
    void FFormOzelFiltreCreate(const QString &Caption, const QString &Field, TFieldType DataType,
                               class QScrollArea *ScrollBox,
                               const std::function<void(QObject *, QChar &)> &OnKeyPress,
                               const QString &FiltreGrubu);
    void FFormOzelKriterKaydet(QObject *Form);
    // Source is the field chooser whose captions and origins offer the fields (may be null);
    // Tables[i] names the table whose fields get the filter group Groups[i].
    void FFormOzelKriterYukle(QObject *Form, class TKvLangComboBox *Source, const QStringList &Tables,
                              TKvDataSet *DataSet, const std::function<void(QObject *, QChar &)> &OnKeyPress,
                              const QStringList &Groups);
    // Frees the window's custom filter boxes and the edits in them.
    void FFormFiltreFree(QObject *Form);


    // ---- filter collection ------------------------------------------------------------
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
    void FFormYetkiliDuzenle(QWidget *Sheet, class TKVRXDBGrid *Grid);
    void FFormYetkiliDuzenleA(QWidget *Sheet, class TKVRXDBGrid *Grid);
    bool FiltreGrubuUygun(QObject *Component, const QString &FiltreGrubu);
    // Execute handler of a window's "Ctrl+F" action: clicks the window's "Button_FiltreKaydet"
    // (a left press and release at its point 0,0). The window is the action list's parent.
    void FiltreButonuTikla(QObject *Sender);

    // ---- skin settings ----------------------------------------------------------------
    // WParam of message 5144: the address of a variable holding a TKvSkinManager.
    void ShowSkinSettingsFromMessage(quintptr skinManagerAddress);

protected:
    bool event(QEvent *e) override;

private:
    bool m_dbIsUnicode = false;
    QPointer<TFileSearch> m_fileSearch;
    QPointer<TKvBalloonHint> m_balloonHint;
};

