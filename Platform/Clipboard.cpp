#include "Platform/Clipboard.h"

#include "Platform/AnsiText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kv {

void setClipboardText(std::string_view text)
{
    QGuiApplication::clipboard()->setText(fromAnsi(text));
}

std::string clipboardText()
{
    return toAnsi(QGuiApplication::clipboard()->text());
}

} // namespace kv
