#pragma once
// The local Firebird server as its administration tools see it: the client library's version
// and the server's service manager (what the platform's server-properties component offers).
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace kv::firebird {

// A failure of the service manager: the server's own error text.
class ServiceError : public std::runtime_error
{
public:
    explicit ServiceError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The product version of the Firebird client library in use ("3.0.11.33637"); empty when the
// library does not say. Tests may set the answer, which is copied (nullptr restores the
// library's).
QString clientVersion();
// The product version in the client library's version text: "LI-V6.3.11.33637 Firebird 3.0"
// gives "3.0.11.33637" (the numbers after "V" are the InterBase compatibility version with
// Firebird's release and build; the product's major and minor version follow "Firebird",
// and without them the compatibility numbers stand). Empty for a text without the numbers.
QString clientVersionOf(const QString &reported);
void setClientVersionOverride(const QString *version);

// The service manager of the local server: parameter lines "name=value" (user_name,
// password) as the server-properties component takes them.
class ServerProperties
{
public:
    ServerProperties() = default;
    ~ServerProperties();
    ServerProperties(const ServerProperties &) = delete;
    ServerProperties &operator=(const ServerProperties &) = delete;

    QStringList Params;
    bool LoginPrompt = false;

    // Attaches to the service manager; throws ServiceError with the server's text on failure.
    void Attach();
    void Detach();
    bool Active() const { return m_handle != 0 || m_fakeActive; }
    // The server's base location (its installation folder) with a trailing separator.
    QString BaseLocation();

private:
    QString param(const QString &name) const;
    unsigned int m_handle = 0;
    bool m_fakeActive = false;
};

// Tests may stand in for the server: the hook is called for every attach with the parameter
// lines and throws ServiceError to refuse it. An empty hook restores the real server.
using AttachHook = std::function<void(const QStringList &params)>;
void setAttachHook(AttachHook hook);
// The base location the stand-in answers while an attach hook is set.
void setFakeBaseLocation(const QString &path);

} // namespace kv::firebird
