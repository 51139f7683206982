#include "FirebirdService.h"

#include <ibase.h>

#include <QDir>
#include <QRegularExpression>
#include <optional>

namespace kv::firebird {

namespace {
// Unset means ask the library; an override holding empty text is still an override.
std::optional<QString> g_clientVersion;
AttachHook g_attachHook;
QString g_fakeBaseLocation;

QString statusText(const ISC_STATUS *status)
{
    char buffer[512];
    const ISC_STATUS *vector = status;
    QStringList parts;
    // fb_interpret moves vector through the status vector one message at a time and returns zero
    // when none are left.
    while (fb_interpret(buffer, sizeof buffer, &vector))
        parts << QString::fromLocal8Bit(buffer);
    return parts.isEmpty() ? QStringLiteral("Service manager error") : parts.join(QLatin1Char('\n'));
}

void appendSpbText(QByteArray &spb, char tag, const QByteArray &text)
{
    // An SPB text item carries a one-byte length, so a 300-byte password is sent as its first 255
    // bytes.
    const QByteArray value = text.left(255);
    spb.append(tag);
    spb.append(char(value.size()));
    spb.append(value);
}

QString withSeparator(const QString &path)
{
    // Empty stays empty so that an unknown location never turns into "/".
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}
} // namespace

QString clientVersionOf(const QString &reported)
{
    static const QRegularExpression build(QStringLiteral("V(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)"));
    static const QRegularExpression product(QStringLiteral("Firebird\\s+(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = build.match(reported);
    if (!m.hasMatch())
        return QString();
    const QRegularExpressionMatch p = product.match(reported);
    const QString major = p.hasMatch() ? p.captured(1) : m.captured(1);
    const QString minor = p.hasMatch() ? p.captured(2) : m.captured(2);
    return QStringLiteral("%1.%2.%3.%4").arg(major, minor, m.captured(3), m.captured(4));
}

QString clientVersion()
{
    if (g_clientVersion)
        return *g_clientVersion;
    // Zero-filled so that a library writing nothing yields empty text and an empty version.
    char text[256] = {};
    isc_get_client_version(text);
    return clientVersionOf(QString::fromLatin1(text));
}

void setClientVersionOverride(const QString *version)
{
    g_clientVersion = version ? std::optional<QString>(*version) : std::nullopt;
}

void setAttachHook(AttachHook hook) { g_attachHook = std::move(hook); }

void setFakeBaseLocation(const QString &path) { g_fakeBaseLocation = path; }

ServerProperties::~ServerProperties() { Detach(); }

QString ServerProperties::param(const QString &name) const
{
    // Matching ignores case and the first line wins: "USER_NAME=sysdba" answers user_name with
    // "sysdba".
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : Params)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return QString();
}

void ServerProperties::Attach()
{
    // A second Attach does nothing, so no second handle is opened over the first.
    if (Active())
        return;
    if (g_attachHook) {
        // A ServiceError thrown by the hook skips the next line, leaving the object inactive.
        g_attachHook(Params);
        m_fakeActive = true;
        return;
    }
    QByteArray spb;
    spb.append(char(isc_spb_version));
    spb.append(char(isc_spb_current_version));
    appendSpbText(spb, char(isc_spb_user_name), param(QStringLiteral("user_name")).toUtf8());
    appendSpbText(spb, char(isc_spb_password), param(QStringLiteral("password")).toUtf8());
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = 0;
    // No server name: the local server's service manager.
    if (isc_service_attach(status, 0, "service_mgr", &handle, static_cast<unsigned short>(spb.size()),
                           spb.constData()))
        throw ServiceError(statusText(status));
    m_handle = handle;
}

void ServerProperties::Detach()
{
    m_fakeActive = false;
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = m_handle;
    isc_service_detach(status, &handle);
    m_handle = 0;
}

QString ServerProperties::BaseLocation()
{
    if (m_fakeActive)
        return withSeparator(QDir::fromNativeSeparators(g_fakeBaseLocation));
    if (!m_handle)
        throw ServiceError(QStringLiteral("Service is not active"));
    const char request[] = {char(isc_info_svc_get_env)};
    char buffer[1024] = {};
    ISC_STATUS_ARRAY status;
    isc_svc_handle handle = m_handle;
    if (isc_service_query(status, &handle, nullptr, 0, nullptr, sizeof request, request, sizeof buffer, buffer))
        throw ServiceError(statusText(status));
    // The reply is a tag byte, a two-byte little-endian length, then the text: a length of 13 with
    // "/opt/firebird" returns "/opt/firebird/".
    if (buffer[0] != char(isc_info_svc_get_env))
        return QString();
    const int length = int(isc_vax_integer(buffer + 1, 2));
    // The upper bound keeps the read inside the buffer: at most 1021 bytes follow the three header
    // bytes.
    if (length < 0 || length > int(sizeof buffer) - 3)
        return QString();
    return withSeparator(QString::fromLocal8Bit(buffer + 3, length));
}

} // namespace kv::firebird
