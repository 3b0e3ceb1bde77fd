/*
 * Keeps the window's links in one constant table, finds them by their label, and builds the text
 * that opens a link and the one that reports a failure.
 */
#include "links.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace quendra_window {

namespace {

// Indexed by the numeric value of TURLType, so both must keep the same order: lnMailto is 5 and
// picks "mailto:". LinkPrefix uses at(), which throws for a value past the end.
constexpr std::array<std::string_view, 9> kPrefixes = {
    "file://", "ftp://", "gopher://", "http://", "https://",
    "mailto:", "news:",  "telnet:",   "wais:"};

constexpr std::array<TLinkInfo, 2> kLinks = {{
    {TControl::psvWebLabel1, TURLType::lnHttp, QUENDRA_HOMEPAGE, "Product homepage"},
    {TControl::psvWebLabel2, TURLType::lnMailto, QUENDRA_AUTHOR_EMAIL, "Email to author"},
}};

}  // namespace

std::string_view LinkPrefix(TURLType type) { return kPrefixes.at(static_cast<std::size_t>(type)); }

std::span<const TLinkInfo> Links() { return kLinks; }

const TLinkInfo& Link(TControl label) {
    const auto found = std::ranges::find(kLinks, label, &TLinkInfo::Label);
    if (found == kLinks.end()) throw std::out_of_range("not a link of the window");
    return *found;
}

std::string LinkTarget(const TLinkInfo& link) {
    return std::string(LinkPrefix(link.LinkType)) + std::string(link.Link);
}

std::string LinkFailureMessage(std::string_view link, int error) {
    return "ShellExecute \"" + std::string(link) + "\" Failed with Error: " + std::to_string(error);
}

}  // namespace quendra_window
