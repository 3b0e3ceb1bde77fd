// Texts cross between the toolkit (QString) and the core and the window's
// description (UTF-8) through these.
#pragma once

#include <QString>
#include <string>
#include <string_view>

inline QString QtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string Utf8Text(const QString& text) { return text.toStdString(); }
