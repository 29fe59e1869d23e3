// The console dialogue on given answers: what it reads, what it asks again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/driver.h"

namespace colony {
namespace {

// What one dialogue left behind: the result of ask_answers, the two values it stored and the
// prompts it wrote.
struct dialogue {
    bool complete;
    int ants;
    double rate;
    std::string shown;  // the prompts
};

dialogue answer(const std::string& typed) {
    // The stream is opened for reading only, so the cast never leads to a write into typed; its
    // length leaves out the closing null, and input ends after the last character typed.
    std::FILE* in = fmemopen(const_cast<char*>(typed.data()), typed.size(), "r");
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    // No case expects -7, so an answer that ask_answers never stored shows up as a mismatch.
    dialogue d{false, -7, -7.0, ""};
    d.complete = ask_answers(in, out, &d.ants, &d.rate);
    // Closing out brings buf and size up to date, so it has to come before they are read; the
    // buffer is then the caller's to free.
    std::fclose(out);
    std::fclose(in);
    d.shown.assign(buf, size);
    std::free(buf);
    return d;
}

const std::string ants_prompt = "number of ants : ";
const std::string rate_prompt = "rate of evaporation [rate < 1 and rate > 0] : ";

TEST(Dialogue, IntLimitsAreCountsAndOneBeyondIsAskedAgain) {
    // In the third case 2147483648 is one too large, so the prompt comes again; 5 is taken from
    // the next line, and 0.5 after it answers the rate without a second line.
    const struct {
        const char* typed;
        int ants;
        int ant_prompts;
    } cases[] = {
        {"2147483647 0.5", 2147483647, 1},
        {"-2147483648 0.5", -2147483648, 1},
        {"2147483648\n5 0.5", 5, 2},
        {"-2147483649\n5 0.5", 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const dialogue d = answer(c.typed);
        EXPECT_TRUE(d.complete);
        EXPECT_EQ(d.ants, c.ants);
        EXPECT_EQ(d.rate, 0.5);
        std::string shown;
        for (int i = 0; i < c.ant_prompts; ++i) {
            shown += ants_prompt;
        }
        EXPECT_EQ(d.shown, shown + rate_prompt);
    }
}

// A number must be the whole word; an answer that is not is discarded with
// the rest of its line and asked again, once, with a line saying why.
TEST(Dialogue, AnAnswerIsAWholeWord) {
    // A refused rate is asked for again with only this tail of its prompt, whereas the ants prompt
    // is repeated whole.
    const std::string again = "[rate < 1 and rate > 0] : ";
    const std::string comma_hint =
        "an answer was not understood: write numbers with a decimal point, not a comma\n";
    // Some cases put a valid word after the refused one to show that it goes too: in "1e3
    // 0.2\n4\n0.5" the 0.2 is dropped with its line, 4 becomes the count and the rate is 0.5.
    const struct {
        const char* typed;
        int ants;
        double rate;
        std::string shown;
        std::string said;
    } cases[] = {
        {"1000 0.1", 1000, 0.1, ants_prompt + rate_prompt, ""},
        {"1.5\n3 0.5", 3, 0.5, ants_prompt + ants_prompt + rate_prompt,
         "not a whole number: 1.5\n"},
        {"1e3 0.2\n4\n0.5", 4, 0.5, ants_prompt + ants_prompt + rate_prompt,
         "not a whole number: 1e3\n"},
        {"99999999999\n4 0.5", 4, 0.5, ants_prompt + ants_prompt + rate_prompt,
         "out of range: 99999999999\n"},
        // A count with a comma is no decimal number: no hint of a decimal point.
        {"1,000\n4 0.5", 4, 0.5, ants_prompt + ants_prompt + rate_prompt,
         "not a whole number: 1,000\n"},
        {"4 0,5\n0.25", 4, 0.25, ants_prompt + rate_prompt + again, comma_hint},
        {"4 0.5x 0.3\n0.25", 4, 0.25, ants_prompt + rate_prompt + again, "not a number: 0.5x\n"},
        {"4 1.5\n0.25", 4, 0.25, ants_prompt + rate_prompt + again,
         "not strictly between 0 and 1: 1.5\n"},
        {"4\t1e-1\r\n", 4, 0.1, ants_prompt + rate_prompt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ::testing::internal::CaptureStderr();
        const dialogue d = answer(c.typed);
        // The reasons for a refusal go to stderr and the prompts to out, so each is compared on
        // its own.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(d.complete);
        EXPECT_EQ(d.ants, c.ants);
        EXPECT_EQ(d.rate, c.rate);
        EXPECT_EQ(d.shown, c.shown);
        EXPECT_EQ(err, c.said);
    }
}

}  // namespace
}  // namespace colony
