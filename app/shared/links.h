// The two links at the foot of the window and how they open.
//
// Opening a link hands its prefix and text as one whole to the desktop's
// opener ("http://" + the home page, "mailto:" + the author's address). When
// the opener fails, an Exception is raised with
//   LinkFailureMessage("quendra.example.org", 2)
//     -> "ShellExecute \"quendra.example.org\" Failed with Error: 2"
// The targets are the build settings QUENDRA_HOMEPAGE (without its scheme)
// and QUENDRA_AUTHOR_EMAIL.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "window_layout.h"

namespace quendra_window {

enum class TURLType {
    lnFile,
    lnFtp,
    lnGopher,
    lnHttp,
    lnHttps,
    lnMailto,
    lnNews,
    lnTelnet,
    lnWais
};

// "file://", "ftp://", ..., "wais:" in the order of TURLType.
std::string_view LinkPrefix(TURLType type);

struct TLinkInfo {
    TControl Label;
    TURLType LinkType;
    std::string_view Link;  // without the prefix
    std::string_view Hint;  // the tool tip
};

std::span<const TLinkInfo> Links();

const TLinkInfo& Link(TControl label);

// The text handed to the opener: prefix and link.
std::string LinkTarget(const TLinkInfo& link);

std::string LinkFailureMessage(std::string_view link, int error);

// The link label's text colour, with and without the pointer over it.
struct TRgb {
    int Red, Green, Blue;
};
inline constexpr TRgb kLinkColor = {0, 0, 128};
inline constexpr TRgb kLinkFocusColor = {0, 0, 128};

// How long the pointer rests on a link before its tool tip shows, and how
// long the tool tip stays.
inline constexpr int kHintPauseMs = 500;
inline constexpr int kHintShowMs = 2500;

}  // namespace quendra_window
