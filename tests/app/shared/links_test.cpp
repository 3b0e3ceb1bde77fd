// The links: what is handed to the opener, and the failure message.
#include <gtest/gtest.h>

#include <string>

#include "links.h"

namespace quendra_window {
namespace {

using enum TControl;

TEST(Links, EachLabelOpensItsSettingBehindItsScheme) {
    // The expected address comes from a macro, so only the scheme in front of it is fixed here.
    EXPECT_EQ(LinkTarget(Link(psvWebLabel1)), std::string("http://") + QUENDRA_TEST_HOMEPAGE);
    EXPECT_EQ(LinkTarget(Link(psvWebLabel2)), std::string("mailto:") + QUENDRA_TEST_AUTHOR_EMAIL);
    EXPECT_EQ(Links().size(), 2u);
    // A control that is no link label is refused with an exception instead of yielding an empty
    // link.
    EXPECT_THROW(Link(Button1), std::out_of_range);
}

TEST(Links, TheHintIsTheCaption) {
    for (const TLinkInfo& link : Links()) EXPECT_EQ(link.Hint, Control(link.Label).Caption);
}

TEST(Links, EveryLinkTypeHasItsPrefix) {
    // LinkTarget puts the prefix straight before the setting, so the slashes belong to the prefix.
    // The mailto, news, telnet and wais links have none.
    const std::pair<TURLType, std::string_view> prefixes[] = {
        {TURLType::lnFile, "file://"},     {TURLType::lnFtp, "ftp://"},
        {TURLType::lnGopher, "gopher://"}, {TURLType::lnHttp, "http://"},
        {TURLType::lnHttps, "https://"},   {TURLType::lnMailto, "mailto:"},
        {TURLType::lnNews, "news:"},       {TURLType::lnTelnet, "telnet:"},
        {TURLType::lnWais, "wais:"}};
    for (const auto& [type, prefix] : prefixes) EXPECT_EQ(LinkPrefix(type), prefix);
}

// The number is printed in decimal with its sign, and an empty link still gets its pair of quotes.
TEST(Links, TheFailureMessageQuotesTheLinkWithoutItsScheme) {
    EXPECT_EQ(LinkFailureMessage("quendra.example.org", 2),
              "ShellExecute \"quendra.example.org\" Failed with Error: 2");
    EXPECT_EQ(LinkFailureMessage("a@b", -1), "ShellExecute \"a@b\" Failed with Error: -1");
    EXPECT_EQ(LinkFailureMessage("", 31), "ShellExecute \"\" Failed with Error: 31");
}

}  // namespace
}  // namespace quendra_window
