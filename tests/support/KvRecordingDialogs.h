#pragma once
// A dialog handler for tests: records every message box text and answers with IDOK; it
// installs itself for its lifetime.
#include "Dialogs.h"

#include <QStringList>

class KvRecordingDialogs : public kv::dialogs::Handler
{
public:
    KvRecordingDialogs() { kv::dialogs::setHandler(this); }
    ~KvRecordingDialogs() override { kv::dialogs::setHandler(nullptr); }
    KvRecordingDialogs(const KvRecordingDialogs &) = delete;
    KvRecordingDialogs &operator=(const KvRecordingDialogs &) = delete;

    int messageBox(QWidget *, const QString &text, const QString &, int) override
    {
        messages << text;
        return kv::dialogs::IDOK;
    }
    int execModal(QDialog *) override { return 0; }
    QString selectDirectory(QWidget *, const QString &) override { return QString(); }

    QStringList messages;
};
