#include "KbGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

std::size_t Characters(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

} // namespace

TEST(KbGenerator, SameSeedSameRecordsWithinTheFieldSizesInEveryCategory)
{
    kbgen::KbGenerator first(11);
    kbgen::KbGenerator second(11);
    kbgen::KbGenerator other(12);
    std::set<std::string> categories;
    std::size_t answerBytes = 0;
    bool differs = false;
    constexpr int kRecords = 2000;
    for (int i = 1; i <= kRecords; ++i) {
        const kbgen::GeneratedRecord a = first.Next(i);
        const kbgen::GeneratedRecord b = second.Next(i);
        differs = differs || other.Next(i).A != a.A;
        ASSERT_EQ(a.A, b.A);
        ASSERT_EQ(a.Topic, b.Topic);
        EXPECT_LE(Characters(a.Topic), 80u);
        EXPECT_LE(Characters(a.Keywords), 125u);
        EXPECT_LE(Characters(a.Category), 15u);
        EXPECT_LE(Characters(a.Ver), 5u);
        EXPECT_FALSE(a.Q.empty());
        categories.insert(a.Category);
        answerBytes += a.A.size();
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(categories.size(), 21u);
    EXPECT_TRUE(categories.count("DDE / OLE"));
    // Long enough answers that a million records make a file of about 2.7 GB.
    EXPECT_GT(answerBytes / kRecords, 1500u);
    EXPECT_LT(answerBytes / kRecords, 2200u);
}
