#pragma once
// The translation hook of the stateless operation groups. They write some texts in the
// interface language; the general component hands them its own _() as this hook.
#include <QString>

#include <functional>

namespace kv {

// The text in the interface language (the text itself when there is no translation).
using Translate = std::function<QString(const QString &text)>;

// The text through the hook; an empty hook leaves it as it is.
inline QString translated(const Translate &translate, const QString &text)
{
    return translate ? translate(text) : text;
}

} // namespace kv
