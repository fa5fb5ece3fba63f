/*
 * Checks the key that makes names comparable by sound: a table fixes exact keys, and a second test
 * compares spellings with each other. Letters that sound alike fold to one character, and some of
 * those characters are digits.
 */
#include "crm/clientdesk/mdlGeneral.h"

#include <QStringList>

#include <ostream>

#include <gtest/gtest.h>

namespace {

// `text` and `key` are UTF-8, hence `fromUtf8` where they are used.
struct KeyCase
{
    const char* text;
    const char* key;
};

// Names the case by its text in the test's name.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class PhoneticKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PhoneticKeyTest, NamesThatSoundAlikeGiveOneKey)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(clientdesk::GenAutoID(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
}

// For "Vasques", v gives 2, s gives 0 and q gives 1, so the key is "2a01ue0", the same as for
// "Vázquez". In "Muñoz Ruiz 123" both z become 0, the blanks and the 3 are dropped, and 1 and 2
// stay as typed: "muño0rui012".
INSTANTIATE_TEST_SUITE_P(
    Names, PhoneticKeyTest,
    ::testing::Values(KeyCase{"Vázquez", "2a01ue0"}, KeyCase{"Vasques", "2a01ue0"},
                      KeyCase{"Cervantes", "0er2ante0"}, KeyCase{"Servantes", "0er2ante0"},
                      KeyCase{"González", "gon0ale0"}, KeyCase{"Cecilia", "0e0ilia"},
                      KeyCase{"Hernández", "ernande0"}, KeyCase{"Ángel", "anjel"}, KeyCase{"Güemes", "gueme0"},
                      KeyCase{"Chávez", "1a2e0"}, KeyCase{"Muñoz Ruiz 123", "muño0rui012"}, KeyCase{"abc", "a21"},
                      KeyCase{"CE", "0e"}, KeyCase{"guerra", "guerra"}, KeyCase{"gente", "jente"},
                      KeyCase{"güiro", "guiro"}, KeyCase{"GarcíaLópezCecilia", "gar0ialope00e0ilia"},
                      KeyCase{"MüllerGüeroJosé", "mullerguerojo0e"}, KeyCase{"Quique 3", "1ui1ue"},
                      KeyCase{"", ""}, KeyCase{"h", ""}, KeyCase{"H", ""},
                      // Digits 3 to 9, punctuation and blanks give nothing;
                      // an accent the key does not fold is dropped with them.
                      KeyCase{"3456789 .,;-'()", ""}, KeyCase{"0 1 2", "012"}, KeyCase{"Kàrl", "1rl"},
                      // Doubled letters stay doubled.
                      KeyCase{"Llorreggi", "llorregji"}));

// Compares spellings with the first of their group, so it holds whatever characters the key uses.
TEST(PhoneticKeyTest, SpellingsThatSoundAlikeMeet)
{
    const QStringList groups[] = {{"Vázquez", "Vasques", "Basquez", "VÁZQUEZ"},
                                  {"Cervantes", "Servantes", "Zervantez"},
                                  {"Jiménez", "Giménez", "Jimenes"}};
    for (const QStringList& group : groups)
        for (const QString& spelling : group)
            EXPECT_EQ(clientdesk::GenAutoID(spelling), clientdesk::GenAutoID(group.first())) << spelling.toStdString();
}

} // namespace
