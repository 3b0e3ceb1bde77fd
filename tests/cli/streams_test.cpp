// The line reader and the output buffer on in-memory streams.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "line_reader.h"
#include "output_buffer.h"
#include "piecewise_input.h"

namespace quendra_convert {
namespace {

// Copies each line into a string of its own at once, so the result does not depend on how long the
// reader keeps the viewed bytes.
std::vector<std::string> ReadLines(const std::string& text, std::size_t piece, std::size_t buffer) {
    TPiecewiseInput input(text, piece);
    TLineReader reader(input, buffer);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, ReadsLinesAcrossEveryBufferAndPieceBoundary) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // Only a CR that ends a line is dropped, even where the text stops without LF; the one inside
    // a\rb stays. Empty text has no lines, but a byte order mark alone makes one empty line. The
    // mark is removed only at the very start, not on line two.
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb\r", {"a", "b"}},
        {"\n\n", {"", ""}},
        {"\r\n", {""}},
        {"a\rb\n", {"a\rb"}},
        {"\xEF\xBB\xBF"
         "12\n34",
         {"12", "34"}},
        {"\xEF\xBB\xBF", {""}},
        {"\xEF\xBB\xBF\r\n\xEF\xBB\xBFx", {"", "\xEF\xBB\xBFx"}},
        {"1105122190\t1\r\nlonger line than the buffer\nz",
         {"1105122190\t1", "longer line than the buffer", "z"}},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {1, 2, 3, 7, 1000}) {
            // Buffers of 1 and 2 bytes are shorter than the three-byte mark, and all but 64 are
            // shorter than the 27-character line, so the reader has to join text across refills.
            for (std::size_t buffer : {1, 2, 5, 64}) {
                SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" in pieces of " << piece
                                                  << ", buffer " << buffer);
                EXPECT_EQ(ReadLines(c.text, piece, buffer), c.lines);
            }
        }
    }
}

class TRecordingOutput final : public TOutput {
  public:
    TRecordingOutput(bool terminal, std::size_t accept_bytes = std::string::npos)
        : terminal_(terminal), accept_bytes_(accept_bytes) {}
    bool Write(std::string_view bytes) override {
        // Takes a write whole or not at all, so a refused one leaves text and writes as they were.
        if (text.size() + bytes.size() > accept_bytes_) return false;
        text += bytes;
        ++writes;
        return true;
    }
    bool IsTerminal() const override { return terminal_; }

    std::string text;
    int writes = 0;

  private:
    bool terminal_;
    std::size_t accept_bytes_;
};

TEST(OutputBuffer, WritesWholeBuffersUnlessTheOutputIsATerminal) {
    for (bool terminal : {false, true}) {
        TRecordingOutput output(terminal);
        std::string expected;
        {
            // The inner block ends the buffer's life before the checks, so a write made on
            // destruction would be counted too.
            TOutputBuffer buffer(output);
            for (int i = 0; i < 30000; ++i) {
                buffer.Append("01.01.1970 00:00:01");
                buffer.EndLine();
                expected += "01.01.1970 00:00:01\n";
            }
            buffer.Flush();
        }
        EXPECT_EQ(output.text, expected);
        // 600,000 bytes: three writes of at most 256 KiB; a terminal gets each line.
        EXPECT_EQ(output.writes, terminal ? 30000 : 3);
    }
}

TEST(OutputBuffer, PassesTextsLargerThanTheBufferWhole) {
    TRecordingOutput output(false);
    TOutputBuffer buffer(output);
    // Ten bytes more than the buffer can hold; the "a" already waiting must still come out first.
    const std::string large(TOutputBuffer::kCapacity + 10, 'x');
    buffer.Append("a");
    buffer.Append(large);
    buffer.EndLine();
    buffer.Flush();
    EXPECT_EQ(output.text, "a" + large + "\n");
}

TEST(OutputBuffer, DropsEverythingOnceTheReaderIsGone) {
    // As a terminal, the output gets each line at its EndLine. The limit of 4 admits "ab" and its
    // line break, 3 bytes; "cd" would make 6 and is refused, after which ReaderGone must hold and
    // "ef" must not appear.
    TRecordingOutput output(true, 4);
    TOutputBuffer buffer(output);
    buffer.Append("ab");
    buffer.EndLine();
    EXPECT_FALSE(buffer.ReaderGone());
    buffer.Append("cd");
    buffer.EndLine();
    EXPECT_TRUE(buffer.ReaderGone());
    buffer.Append("ef");
    buffer.EndLine();
    EXPECT_EQ(output.text, "ab\n");
    EXPECT_TRUE(buffer.ReaderGone());
}

}  // namespace
}  // namespace quendra_convert
