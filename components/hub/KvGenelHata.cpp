// Database error messages for the user ("Problem", "Çözüm", "NOT") and the error log.
#include "KvGenelU.h"

#include "CodePage.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMainWindow>

#include <memory>

namespace {

// Parts of a message are separated by a blank line (two CR LF pairs), while kLine ends a single
// line.
const QString kParagraph = QStringLiteral("\r\n\r\n");
const QString kLine = QStringLiteral("\r\n");

// Each single quote is doubled and the result is wrapped in quotes, so O'Neil becomes 'O''Neil';
// names taken from error texts pass through this before they go into a statement.
QString sqlLiteral(const QString &s)
{
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The text between the first pair of quote characters at or after from; empty when none.
QString quotedAfter(const QString &text, qsizetype from, QChar quote)
{
    // A negative from, which is what indexOf gives when the marker is absent, yields an empty
    // result, so callers can pass indexOf directly.
    if (from < 0)
        return QString();
    const qsizetype open = text.indexOf(quote, from);
    if (open < 0)
        return QString();
    // An opening quote without a closing one yields an empty result, not the rest of the text.
    const qsizetype close = text.indexOf(quote, open + 1);
    if (close < 0)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

// Only the first QMainWindow among the top-level widgets is closed; other top-level windows stay
// open.
void closeMainWindow()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets)
        if (auto *main = qobject_cast<QMainWindow *>(w)) {
            main->close();
            return;
        }
}

} // namespace

// The cases are tried in order against the upper-cased error text, and the first phrase found
// decides the message, so the order matters where phrases overlap.
void TKvGenelCmp::HataMesajBul(TKvConnection *Connection, QObject *, const QString &ErrorText, QString &Msg)
{
    Msg.clear();
    const QString u = ErrorText.toUpper();
    // Each part is translated on its own through _ and the parts are joined with blank lines
    // between them.
    auto join = [this](std::initializer_list<QString> parts) {
        QStringList out;
        for (const QString &p : parts)
            out << _(p);
        return out.join(kParagraph);
    };
    // Both connection failures close the connection and the main window after building the
    // message; Msg is still filled for the caller to show.
    if (u.contains(QLatin1String("UNABLE TO COMPLETE NETWORK REQUEST TO HOST"))) {
        Msg = join({QStringLiteral("Problem  :^M   Server bilgisayar ile bağlantı kurulamadı..."),
                    QStringLiteral("Çözüm  :^M   Ağ komşularından Server bilgisayarın göründüğünden^Memin olduktan sonra "
                                   "yeniden deneyiniz."),
                    QStringLiteral("NOT : Eğer herhangi bir firewall programı kullanıyorsanız,^M3050 nolu portu açmanız "
                                   "gerekir.")});
        if (Connection)
            Connection->Close();
        closeMainWindow();
    } else if (u.contains(QLatin1String("CONNECTION LOST TO DATABASE"))) {
        Msg = _(QStringLiteral("Veritabanı ile bağlantı kurulamadı..."));
        if (Connection)
            Connection->Close();
        closeMainWindow();
    } else if (u.contains(QLatin1String("DEADLOCK"))) {
        Msg = join({QStringLiteral("Problem  :^M   İşlem yapmaya çalıştığınız kayıt baska bir^Mkullanıcı tarafından "
                                   "kullanılmaktadır."),
                    QStringLiteral("Çözüm  :^M   Diğer kullanıcı işlemini bitirdikten sonra yeniden deneyiniz..."),
                    QStringLiteral("NOT : Düzenleme işlemine başlamadan önce mutlaka,^M\"Kaydı Yenile (Refresh)\" "
                                   "butonuna basınız...")});
    } else if (u.contains(QLatin1String("YOUR USER NAME AND PASSWORD"))
               || ErrorText.toLower().contains(QLatin1String("login failed for user"))) {
        // The SQL Server login text is matched in lower case and the Firebird one in upper case;
        // both give the same message.
        Msg = join({QStringLiteral("Problem  :^M   Geçersiz kullanıcı adı veya parolası..."),
                    QStringLiteral("Çözüm  :^M   Kullanıcı adını ve parolasını yeniden giriniz.."),
                    QStringLiteral("NOT : Programı Client olarak kullanıyorsanız, Server bilgisayara ^Mkullanıcı "
                                   "hesabınızın kaydedildiğinden emin olunuz...")});
    } else if (u.contains(QLatin1String("I/O ERROR FOR FILE"))
               || (u.contains(QLatin1String("I/O ERROR")) && u.contains(QLatin1String("FOR FILE")))) {
        // The file name stands in double quotes behind "for file" (Firebird 2 and 3 alike).
        const QString path = quotedAfter(ErrorText, u.indexOf(QLatin1String("FOR FILE")), QLatin1Char('"'));
        // The path from the error is shown on its own line in double quotes; here the connection
        // is only marked as not connected and the main window stays open.
        Msg = _(QStringLiteral("Problem  :^M   Veritabanı dosyasına bağlanılamadı.")) + kLine + QStringLiteral("   \"")
              + path + QStringLiteral("\"") + kParagraph
              + _(QStringLiteral("Çözüm  :^M   Yolun doğruluğunu kontrol edip yeniden deneyiniz.."));
        if (Connection)
            Connection->SetConnected(false);
    } else if (u.contains(QLatin1String("CANVAS DOES NOT ALLOW DRAWING")) || u.contains(QLatin1String("PARAMETRE HATALI"))
               || u.contains(QLatin1String("OUT OF SYSTEM RESOURCE"))) {
        Msg = join({QStringLiteral("Problem  :^M   Yetersiz sistem kaynakları..."),
                    QStringLiteral("Çözüm  :^M   1- Programı kapatıp yeniden açınız.^M   2- Bilgisayarı yeniden "
                                   "başlatınız.")});
    } else if (u.left(17) == QLatin1String("CONNECTION FAILED") || u.left(16) == QLatin1String("CONNECT TIME OUT")) {
        // CONNECTION FAILED and CONNECT TIME OUT count only at the very start of the text (its
        // first 17 and 16 characters), unlike the other cases, which match anywhere.
        Msg = join({QStringLiteral("Problem  :^M   Aktif bir internet bağlantısı bulunamadı..."),
                    QStringLiteral("Çözüm :^M   İşletim sistemi internete bağlanma yönlendirmelerini inceleyiniz.")});
    } else if (u.contains(QLatin1String("CANNOT INSERT INTO DATASET"))) {
        Msg = join({QStringLiteral("Problem  :^M   Kayıt eklemek için yetkiniz yok."),
                    QStringLiteral("Çözüm  :^M   Program yöneticinize başvurunuz.")});
    } else if (u.contains(QLatin1String("CANNOT UPDATE")) || u.contains(QLatin1String("MODIFY A READ-ONLY DATASET"))) {
        Msg = join({QStringLiteral("Problem  :^M   Kayıt düzenlemek için yetkiniz yok."),
                    QStringLiteral("Çözüm  :^M   Program yöneticinize başvurunuz.")});
    } else if (u.contains(QLatin1String("CANNOT DELETE FROM DATASET"))) {
        Msg = join({QStringLiteral("Problem  :^M   Kayıt silmek için yetkiniz yok."),
                    QStringLiteral("Çözüm  :^M   Program yöneticinize başvurunuz.")});
    } else if (u.contains(QLatin1String("NEW SIZE SPECIFIED FOR COLUMN"))) {
        Msg = join({QStringLiteral("Problem  :^M   Girilen alan boyutu önceki alan boyutundan küçük olamaz."),
                    QStringLiteral("Çözüm  :^M   Girilen yeni alan boyutunu eski alan boyutundan daha uzun giriniz.")});
    } else {
        // Text that no case matches goes to the duplicate-key lookup, which leaves Msg empty when
        // the error is not a key violation.
        UNIQUEMesajBul(Connection, ErrorText, Msg);
    }
    // Any case that left Msg empty ends here with the general message and the raw error text on
    // the next line.
    if (Msg.trimmed().isEmpty())
        Msg = _(QStringLiteral("Programda bir hatayla karşılaşıldı!..")) + kLine + ErrorText;
}

// The table and field behind a violated primary or unique key are found by asking the server's
// catalog for the constraint named in the error text; a message naming both is then built.
void TKvGenelCmp::UNIQUEMesajBul(TKvConnection *Connection, const QString &ErrorText, QString &Msg)
{
    Msg.clear();
    const QString u = ErrorText.toUpper();
    if (!u.contains(QLatin1String("VIOLATION OF UNIQUE KEY CONSTRAINT")) && !u.contains(QLatin1String("PRIMARY OR UNIQUE KEY")))
        return;
    QString table, field;
    if (DatabaseType == dbtSQLServer) {
        // Violation of UNIQUE KEY constraint 'NAME'. Cannot insert duplicate key in object ...
        const QString name = quotedAfter(ErrorText, u.indexOf(QLatin1String("UNIQUE KEY CONSTRAINT")), QLatin1Char('\''));
        // The constraint name is looked up in sys.indexes and only the first row is read, so for a
        // key over several columns a single column is named.
        std::unique_ptr<TKvAdQuery> q(QueryCreate(
            Connection,
            QStringLiteral("SELECT c.name column_name, object_name(i.object_id) table_name FROM SYS.indexes AS i "
                           "INNER JOIN sys.index_columns AS ic ON (i.object_id = ic.object_id AND i.index_id = "
                           "ic.index_id) INNER JOIN sys.columns AS c ON (ic.object_id = c.object_id AND c.column_id = "
                           "ic.column_id) JOIN sys.tables AS T ON (T.OBJECT_ID=i.object_id) WHERE i.name = ")
                + sqlLiteral(name),
            false));
        // When no row comes back, the table and field stay empty and the message is still built,
        // with blank values.
        if (!q->IsEmpty()) {
            field = q->Fields(0)->AsString().trimmed();
            table = q->Fields(1)->AsString().trimmed();
        }
    } else {
        // violation of PRIMARY or UNIQUE KEY constraint "INTEG_2" on table "STOK"
        QString name = quotedAfter(ErrorText, u.indexOf(QLatin1String("CONSTRAINT")), QLatin1Char('"'));
        // Without a quoted name, the name is cut from the upper-cased text, running from INTEG up
        // to two characters before ON TABLE.
        if (name.isEmpty()) {
            const qsizetype a = u.indexOf(QLatin1String("INTEG"));
            const qsizetype b = u.indexOf(QLatin1String("ON TABLE"));
            if (a >= 0 && b - 2 > a)
                name = u.mid(a, b - 2 - a);
        }
        std::unique_ptr<TKvAdQuery> q(QueryCreate(
            Connection,
            QStringLiteral("SELECT RDB$INDEX_NAME, RDB$RELATION_NAME FROM RDB$RELATION_CONSTRAINTS WHERE "
                           "RDB$CONSTRAINT_NAME=")
                + sqlLiteral(name),
            false));
        // The constraint gives its index name and table, and the index's segments then give the
        // field; the same query object is run again, and only its first segment is read.
        QString index;
        if (!q->IsEmpty()) {
            index = q->Fields(0)->AsString().trimmed();
            table = q->Fields(1)->AsString().trimmed();
        }
        if (SQLCalistir2(q.get(), QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME=")
                                      + sqlLiteral(index)))
            field = q->Fields(0)->AsString().trimmed();
    }
    // Two field names get readable captions; any other field is shown under its raw name.
    QString display = field;
    if (field == QLatin1String("GRUP_ADI"))
        display = QStringLiteral("GRUP ADI");
    else if (field == QLatin1String("USERNAME"))
        display = QStringLiteral("KULLANICI ADI");
    // The message is built whenever the error is a key violation, also when table or field came
    // back empty.
    Msg = _(QStringLiteral("Problem  :^M   Bu veri değeri daha önce kaydedilmiş.")) + kLine + _(QStringLiteral("Veri Tablosu"))
          + QStringLiteral("\t: ") + table + kLine + _(QStringLiteral("Veri Alanı")) + QStringLiteral("\t\t: ") + display
          + kLine + kLine + _(QStringLiteral("Çözüm  :^M   Veri değerini değiştirerek yeniden kaydediniz..."));
}

// Each call opens the log in append mode and writes one line prefixed with day.month.year and
// hour:minute; the text is encoded through the ANSI code-page helper, and the file is closed when
// the QFile goes out of scope.
void TKvGenelCmp::AddError(const QString &Text)
{
    QFile file(IniDizini() + QStringLiteral("Error.Log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // the line is lost; logging never fails the caller
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm : ")) + Text
                         + QStringLiteral("\r\n");
    file.write(kv::codepage::encodeAnsi(line));
}
