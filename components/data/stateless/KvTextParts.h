#pragma once
// Named sections inside a text: lines "<[Name]>" and "</[Name]>" (tags compared without
// regard to case) around the section's lines. Texts are read line by line and written with
// CR LF. Nothing here keeps state; the general component's part operations call these.
#include <QString>

class QObject;

namespace kv::textparts {

// The lines between the section's tags, joined with CR LF; empty when the section is missing
// or its closing tag does not follow its opening tag.
QString part(const QString &text, const QString &name);
// The text with the section replaced by one holding value, placed at the end; a section
// without its closing tag is replaced up to the next tag line. Throws std::out_of_range
// for a closing tag without its opening tag.
QString setPart(const QString &text, const QString &name, const QString &value);

// The same on a field (not owned; null gives an empty text and changes nothing) that
// publishes its text as the property "AsString". Before writing, the field's data set (its
// parent) is put in edit state through its invokable Edit(), when it has one.
// setBlobPart throws as setPart does, before anything is changed.
QString blobPart(const QObject *field, const QString &name);
void setBlobPart(QObject *field, const QString &name, const QString &value);

} // namespace kv::textparts
