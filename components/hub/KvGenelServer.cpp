// Database server management: SQL Server instances on the network, the Firebird client's
// version, the Firebird server's folder, its server function libraries and its start-up.
#include "KvGenelU.h"

#include "AtomicFile.h"
#include "CodePage.h"
#include "Dialogs.h"
#include "FileVersion.h"
#include "FirebirdService.h"
#include "KvAbort.h"
#include "SqlBrowser.h"
#include "SystemCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

// The service stopped and started again around the library copy in FirebirdUDFKopyala.
const QString kFirebirdService = QStringLiteral("FirebirdGuardianDefaultInstance");

// Takes the text up to the first ";" out of r and returns it. Without a ";", all of r is taken and
// r is left empty. Example: r = "A;B" returns "A" and leaves "B".
QString nextToken(QString &r)
{
    const qsizetype at = r.indexOf(u';');
    const QString token = at < 0 ? r : r.left(at);
    r.remove(0, at < 0 ? r.size() : at + 1);
    return token;
}

// Logs in without a prompt, as sysdba with the given password. GetFirebirdPath and WaitForFirebird
// share this login.
void fillAdminLogin(kv::firebird::ServerProperties &service, const QString &password)
{
    service.LoginPrompt = false;
    service.Params = QStringList{QStringLiteral("user_name=sysdba"), QStringLiteral("password=") + password};
}

// Describes one library at one moment: its path in the server's folder, that copy's product
// version and whether it exists, and the product version of the file to copy.
struct UdfState {
    QString target;
    QString targetVersion;
    bool targetExists = false;
    QString sourceVersion;
};

// The file name is appended to udfDir as it is, so udfDir must end with a separator, as the
// caller's "UDF/" does.
UdfState checkUdf(const QString &udfDir, const QString &source)
{
    UdfState state;
    state.target = udfDir + QFileInfo(source).fileName();
    state.targetVersion = kv::fileversion::productVersion(state.target);
    state.targetExists = QFileInfo::exists(state.target);
    state.sourceVersion = kv::fileversion::productVersion(source);
    return state;
}

} // namespace

// Reply is read as alternating key and value fields separated by ";". Once a server name and an
// instance name have both been seen, one entry is appended and both are reset.
// "SERVERNAME;PC1;INSTANCENAME;SQLEXPRESS;" gives "PC1\SQLEXPRESS", and the instance "MSSQLSERVER"
// gives "(local)". Keys are compared in upper case only.
void TKvGenelCmp::SQLServerReplyParse(const QString &Reply, QStringList &List)
{
    QString r = Reply;
    QString serverName;
    QString instanceName;
    while (!r.isEmpty()) {
        // An empty field, such as the one in ";;", is skipped here so that it is not read as a
        // key.
        if (r.startsWith(u';')) {
            r.remove(0, 1);
            continue;
        }
        const QString key = nextToken(r);
        const QString value = nextToken(r);
        if (key == QLatin1String("SERVERNAME"))
            serverName = value;
        else if (key == QLatin1String("INSTANCENAME"))
            instanceName = value;
        // A name that is only blanks counts as not yet seen.
        if (!serverName.trimmed().isEmpty() && !instanceName.trimmed().isEmpty()) {
            List << (instanceName == QLatin1String("MSSQLSERVER") ? QStringLiteral("(local)")
                                                                   : serverName + u'\\' + instanceName);
            serverName.clear();
            instanceName.clear();
        }
    }
}

// Asks the broadcast address, or only this computer when LocalOnly, and parses each reply until a
// receive comes back empty. With LocalOnly, only the first reply is read.
void TKvGenelCmp::FindSQLServers(QStringList &List, bool LocalOnly)
{
    List.clear();
    kv::sqlbrowser::Client client;
    QString host = QStringLiteral("255.255.255.255");
    if (LocalOnly) {
        host = GetLocalIP();
        if (host.isEmpty()) // no network interface: this computer is still reachable
            host = QStringLiteral("127.0.0.1");
    }
    client.send(host, QByteArray(1, '\x02'));
    for (;;) {
        const QByteArray datagram = client.receive(kv::sqlbrowser::receiveTimeout());
        if (datagram.isEmpty())
            break;
        // Each reply is decoded from the ANSI code page and upper-cased, because
        // SQLServerReplyParse matches upper-case keys.
        SQLServerReplyParse(kv::codepage::decodeAnsi(datagram).toUpper().mid(3), List);
        if (LocalOnly)
            break;
    }
}

// Returns true when the client's version string contains one of the listed prefixes. Otherwise it
// shows the version in use, opens the installation notes in the program folder and returns false.
bool TKvGenelCmp::FirebirdSurumKontrol()
{
    const QString version = kv::firebird::clientVersion();
    // The clients the programs were made for, and Firebird 3.0, the client this library is
    // built and tested with.
    for (const char *supported : {"2.0.3.", "2.1.", "2.5.", "3.0."})
        if (version.contains(QLatin1String(supported)))
            return true;
    kv::dialogs::messageBox(nullptr,
                            QStringLiteral("Uyumsuz firebird sürümü : \r\nKullanılan Sürüm : ") + version
                                + QStringLiteral("\r\nGerekli Sürüm : 2.1.xxxx"),
                            QStringLiteral("Bilgi"), kv::dialogs::MB_OK);
    ShellExec(ProgramDizini() + QStringLiteral("FIREBIRD2KURULUM.TXT"), QString());
    return false;
}

// Attaches to the service manager as sysdba and reads the server's base folder into Path.
// FirebirdUDFKopyala appends "UDF/" to this result directly.
void TKvGenelCmp::GetFirebirdPath(const QString &Password, QString &Path)
{
    kv::firebird::ServerProperties service;
    fillAdminLogin(service, Password);
    service.Attach();
    Path = service.BaseLocation();
    service.Detach();
}

// Only the first file's versions decide whether all Files are copied. The check is repeated after
// the copy. If the first file is still missing or its versions still differ, the user is shown the
// source and the target, the folder is opened and the call aborts.
void TKvGenelCmp::FirebirdUDFKopyala(const QStringList &Files, const QString &Password)
{
    if (Files.isEmpty())
        return;
    QString root;
    GetFirebirdPath(Password, root);
    const QString udfDir = root + QStringLiteral("UDF/");
    const QString first = Files.first();

    UdfState state = checkUdf(udfDir, first);
    if (state.targetVersion != state.sourceVersion) {
        if (state.targetExists) {
            const int answer = MesajYESNO(
                _(QStringLiteral("Dikkat : Programı kullanmaya devam edebilmeniz için^MFirebird veritabanının "
                                 "kapatılıp yeniden açılması gerekiyor.^MFirebird veritabanına bağlı tüm işlemler "
                                 "kapatılacaktır."))
                    + QStringLiteral("\r\n") + _(QStringLiteral("Devam etmek istiyor musunuz?")),
                kv::dialogs::MB_ICONQUESTION, 0);
            if (answer != kv::dialogs::IDYES)
                KvThrowAbort();
            // The service is stopped, and started again after the copy, only when the server
            // already has a copy of the first file. Declining the question above aborts before
            // anything is stopped.
            kv::syscmd::net(QStringLiteral("STOP ") + kFirebirdService);
        }
        for (const QString &file : Files)
            kv::copyFileAtomic(file, udfDir + QFileInfo(file).fileName());
        if (state.targetExists)
            kv::syscmd::net(QStringLiteral("START ") + kFirebirdService);
    }

    // Read again after copying, so a copy that left the target missing or unchanged leads to the
    // manual instructions below.
    state = checkUdf(udfDir, first);
    if (state.targetExists && state.targetVersion == state.sourceVersion)
        return;

    QString msg = _(QStringLiteral("Dikkat : Programın çalışması için gerekli olan \"%s\" dosyası kopyalanamadı "
                                   "(güvenlik seviyesi yazılımlarından kaynaklanabilir).^MProgramın çalışmaya "
                                   "devam edebilmesi için aşağıdaki dosyayı belirtilen hedefe kopyalayınız."));
    msg.replace(QLatin1String("%s"), QFileInfo(first).fileName());
    msg += QStringLiteral("\r\n") + _(QStringLiteral("Kaynak Dosya")) + QStringLiteral(" : ") + first
           + QStringLiteral("\r\n") + _(QStringLiteral("Hedef Klasör")) + QStringLiteral(" : ") + root
           + QStringLiteral("UDF");
    MesajBilgi(msg, MesajTipi);
    ShellExec(root + QStringLiteral("UDF"), QString());
    kv::syscmd::showSelected(first);
    KvThrowAbort();
}

// Shows the filter panel on the active window while it tries to attach up to Tries times. It waits
// DelayMs between tries, but only while the error text contains "cannot attach". Any other error,
// or a failure on the last try, is thrown again when RaiseOnError and otherwise returns false.
bool TKvGenelCmp::WaitForFirebird(const QString &Password, int Tries, int DelayMs, bool RaiseOnError)
{
    QWidget *form = QApplication::activeWindow();
    if (form)
        FFormFiltreBasla(form, nullptr, QString());
    // Ends the panel on every way out, by return or by exception. The QPointer skips this if the
    // window has been destroyed in the meantime.
    struct PanelEnd {
        TKvGenelCmp *genel;
        QPointer<QWidget> form;
        ~PanelEnd()
        {
            if (form)
                genel->FFormFiltreBitir(form, nullptr);
        }
    } panelEnd{this, form};

    kv::firebird::ServerProperties service;
    fillAdminLogin(service, Password);
    for (int i = 1; i <= Tries; ++i) {
        try {
            service.Attach();
            return true;
        } catch (const kv::firebird::ServiceError &e) {
            if (e.message().toLower().contains(QLatin1String("cannot attach")) && i < Tries) {
                KvDelay(DelayMs);
                continue;
            }
            if (RaiseOnError)
                throw;
            return false;
        }
    }
    // Reached only when Tries is zero or less.
    return false;
}
