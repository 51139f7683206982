#pragma once
// The library's exception types, all named E + what failed. The platform's own errors keep
// their names (EDatabaseError, EInvalidGraphic); the library's add Kv (EKvFileError, ...).
// Each carries its message as text (Message()) and in UTF-8 (what()).
// EKvSilentAbort is no error: it ends an event handler silently (see KvAbort.h).
#include <QString>

#include <exception>
#include <stdexcept>
#include <string>

class EKvError : public std::runtime_error
{
public:
    explicit EKvError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    explicit EKvError(const std::string &message)
        : std::runtime_error(message), m_message(QString::fromStdString(message)) {}
    explicit EKvError(const char *message) : EKvError(std::string(message)) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// A database error as the platform raises it; Message() is the driver's text.
class EDatabaseError : public EKvError
{
public:
    using EKvError::EKvError;
};

// A picture that does not load: not of the kind, or damaged.
class EInvalidGraphic : public EKvError
{
public:
    using EKvError::EKvError;
};

// A file that cannot be read or written; the message names the file.
class EKvFileError : public EKvError
{
public:
    using EKvError::EKvError;
};

// The platform's conversion error: a text or value that is not a date, a time or a number.
class EKvConvertError : public EKvError
{
public:
    using EKvError::EKvError;
};

// An empty password, or a text that is not an envelope of the cipher or does not decrypt.
class EKvCipherError : public EKvError
{
public:
    using EKvError::EKvError;
};

// Compressed attachment data that does not decompress (damaged or cut short).
class EKvZlibError : public EKvError
{
public:
    using EKvError::EKvError;
};

// The silent abort of the "Exit" message variants and KvAbort.
class EKvSilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};
