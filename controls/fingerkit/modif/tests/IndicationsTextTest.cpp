/*
 * Checks how the options chosen on the indication bars and the typed notes become the text kept in
 * a line's Notas, and how that text is read back. RecordChoice fills a bar's slots, SaveToItem
 * writes them with the notes, and ApplyBarsText presses the matching options on fresh bars and
 * returns their positions. NotasLibres and NotasMostradas extract the notes alone and the text to
 * display. Ingredient quantities and the layout of the bars on their page are covered as well.
 */
#include "controls/fingerkit/modif/IndicationsText.h"

#include <gtest/gtest.h>

namespace fingerkit::modif {
namespace {

// Visible has to be set for the bar to be written, since hidden bars are left out of the text.
IndicationBar bar(const QString& name, enumBehaviourStyles style, const QStringList& options)
{
    IndicationBar b;
    b.Nombre = name;
    b.Tipo = style;
    b.Visible = true;
    b.Opciones = options;
    return b;
}

// A panel showing the cooking point (one choice) and the sauces (any number).
IndicationBars sauceAndPoint()
{
    IndicationBars bars;
    bars[0] = bar("Punto", enumBehaviourStyles::cOptions, {"Término medio", "Bien cocido"});
    // The third sauce contains a comma, the separator between options, so it has to be escaped
    // when written.
    bars[1] = bar("Salsas", enumBehaviourStyles::cCheckBox, {"Roja", "Verde", "Chipotle, ahumada"});
    return bars;
}

TEST(IndicationsTextTest, SixLineExampleIsWrittenAndReadBack)
{
    IndicationBars bars = sauceAndPoint();
    RecordChoice(bars[0], 1, "Bien cocido", true);
    RecordChoice(bars[1], 0, "Roja", true);
    RecordChoice(bars[1], 1, "Verde", true);
    cItemAB line;
    ASSERT_TRUE(SaveToItem(line, bars, {}, "sin cebolla"));
    // Each section is the bar's name and a colon, its options separated by commas, and a closing
    // semicolon, with a line break after each mark. The free notes follow the *@@* separator.
    EXPECT_EQ(line.Notas, "Punto:\r\nBien cocido;\r\nSalsas:\r\nRoja,\r\nVerde;\r\n*@@*sin cebolla");
    EXPECT_EQ(line.Notas.split("\r\n").size(), 6);

    IndicationBars fresh = sauceAndPoint();
    const QList<RestoredChoice> pressed = ApplyBarsText(fresh, line.Notas);
    // Each pair is the bar's index and the option's row, in the order of the text. Reading also
    // fills the slots, which the next two checks compare.
    EXPECT_EQ(pressed, (QList<RestoredChoice>{{0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(fresh[0].Indicaciones, bars[0].Indicaciones);
    EXPECT_EQ(fresh[1].Indicaciones, bars[1].Indicaciones);
    EXPECT_EQ(NotasLibres(line.Notas), "sin cebolla");
}

TEST(IndicationsTextTest, NoBarsAndNoNotesGiveTheSeparatorOnly)
{
    cItemAB line;
    IndicationBars bars;
    bars[2] = bar("Oculta", enumBehaviourStyles::cCheckBox, {"x"});
    bars[2].Indicaciones[0] = "x"; // hidden: its slots are not written
    bars[2].Visible = false;
    SaveToItem(line, bars, {}, "");
    EXPECT_EQ(line.Notas, "*@@*");
}

// The section is written even when empty, so a reader must accept a name followed directly by the
// closing semicolon.
TEST(IndicationsTextTest, ShownBarWithoutChoicesWritesItsEmptySection)
{
    IndicationBars bars = sauceAndPoint();
    bars[0].Visible = false;
    EXPECT_EQ(BarsText(bars), "Salsas:\r\n;\r\n");
}

// What the line's row shows of its notes: only the options chosen, with
// their bar's name, and the notes typed; nothing of a bar left untouched.
TEST(IndicationsTextTest, TheShownNotesHoldOnlyTheOptionsChosenAndTheNotes)
{
    // Line breaks become a single \n, blank lines disappear and the separator is not shown. Text
    // before the separator that does not have the form of a bar is kept as a note.
    const struct
    {
        const char* notas;
        const char* shown;
    } cases[] = {
        {"*@@*", ""},
        {"T\u00e9rmino:\r\n;\r\nAcompa\u00f1ar con:\r\n;\r\n*@@*", ""},
        {"T\u00e9rmino:\r\n;\r\nAcompa\u00f1ar con:\r\nPapas,\r\nEnsalada;\r\n*@@*",
         "Acompa\u00f1ar con:\nPapas,\nEnsalada;"},
        {"Punto:\r\nBien cocido;\r\nSalsas:\r\n;\r\n*@@*sin cebolla", "Punto:\nBien cocido;\nsin cebolla"},
        {"Salsas:\r\n;\r\n*@@*sin cebolla\r\n\r\nbien dorado", "sin cebolla\nbien dorado"},
        // Notes written without the bars part.
        {"Sin cebolla*@@*Bien dorado", "Sin cebolla\nBien dorado"},
        {"Sin sal", "Sin sal"},
        // A ";" of the notes is kept escaped, so no note reads as a bar.
        {"*@@*Nota:\r\n\\p", "Nota:\n\\p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notas);
        EXPECT_EQ(NotasMostradas(QString::fromUtf8(c.notas)), QString::fromUtf8(c.shown));
    }
}

// Notes escape just the semicolon, as \p, and the backslash, as a double one; commas and colons
// stay as typed, unlike in option texts. So a;b\p is stored as a\pb\\p. Notes end at a second
// separator, and a text without any separator has none.
TEST(IndicationsTextTest, NotesEscapesReadBackAsTyped)
{
    cItemAB line;
    SaveToItem(line, {}, {}, "a;b\\p");
    EXPECT_EQ(line.Notas, "*@@*a\\pb\\\\p");
    EXPECT_EQ(NotasLibres(line.Notas), "a;b\\p");

    SaveToItem(line, {}, {}, "uno, dos: tres\r\ncuatro");
    EXPECT_EQ(line.Notas, "*@@*uno, dos: tres\r\ncuatro");
    EXPECT_EQ(NotasLibres(line.Notas), "uno, dos: tres\r\ncuatro");

    EXPECT_EQ(NotasLibres("Punto:\r\n;\r\n"), "");
    EXPECT_EQ(NotasLibres("*@@*antes*@@*después"), "antes");
}

// In an option the three marks of the section format are escaped: comma as \c, colon as \d and
// semicolon as \p, with the backslash doubled so that these codes stay unambiguous.
TEST(IndicationsTextTest, EscapesOfOptionTexts)
{
    struct Case { QString plain; QString stored; QString readBack; };
    const Case cases[] = {
        {"Chipotle, ahumada", "Chipotle\\c ahumada", "Chipotle, ahumada"},
        {"1:2;3", "1\\d2\\p3", "1:2;3"},
        {"a\\b", "a\\\\b", "a\\b"},
        // Decoded in one pass: a backslash before c stays a backslash.
        {"a\\c", "a\\\\c", "a\\c"},
        {"fin\\", "fin\\\\", "fin\\"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(EscaparIndicacion(c.plain), c.stored);
        EXPECT_EQ(DesescaparIndicacion(c.stored), c.readBack);
    }
    // Unknown escapes and a lone trailing backslash are copied as they are.
    EXPECT_EQ(DesescaparIndicacion("\\x\\"), "\\x\\");
}

TEST(IndicationsTextTest, OptionWithCommaIsPressedAgainOnReading)
{
    IndicationBars bars = sauceAndPoint();
    RecordChoice(bars[1], 0, "Roja", true);
    RecordChoice(bars[1], 2, "Chipotle, ahumada", true);
    bars[0].Visible = false;
    // Unescaped, the comma would split this option into two texts, neither of which matches a row.
    // The empty slot between the two choices adds no text of its own.
    EXPECT_EQ(BarsText(bars), "Salsas:\r\nRoja,\r\nChipotle\\c ahumada;\r\n");

    IndicationBars fresh = sauceAndPoint();
    fresh[0].Visible = false;
    EXPECT_EQ(ApplyBarsText(fresh, BarsText(bars) + "*@@*"), (QList<RestoredChoice>{{1, 0}, {1, 2}}));
    EXPECT_EQ(fresh[1].Indicaciones[2], "Chipotle, ahumada");
}

TEST(IndicationsTextTest, OptionsBarKeepsOneChoiceAndReleasingEmptiesTheSlot)
{
    IndicationBars bars = sauceAndPoint();
    RecordChoice(bars[0], 0, "Término medio", true);
    RecordChoice(bars[0], 1, "Bien cocido", true);
    // The second press emptied the slot of the first, since a cOptions bar keeps a single choice.
    // Slots are indexed by the option's row.
    EXPECT_EQ(bars[0].Indicaciones[0], "");
    EXPECT_EQ(BarChoicesText(bars[0]), "Bien cocido");
    RecordChoice(bars[1], 1, "Verde", true);
    RecordChoice(bars[1], 1, "Verde", false);
    EXPECT_EQ(BarChoicesText(bars[1]), "");
    // A row past the eight slots records nothing.
    RecordChoice(bars[1], 8, "Novena", true);
    EXPECT_EQ(BarChoicesText(bars[1]), "");
}

// Four things are passed over without stopping the reading: an option the bar lacks (Azul), a bar
// that does not exist (Postre), a section without a colon, and whatever follows the separator,
// even if it looks like a section.
TEST(IndicationsTextTest, ReadingIgnoresCaseAndSkipsWhatNoLongerMatches)
{
    IndicationBars bars = sauceAndPoint();
    const QString text = "PUNTO:\r\nbien COCIDO;\r\nSalsas:\r\nAzul,\r\nverde;\r\nPostre:\r\nHelado;\r\n"
                         "sin dos puntos;\r\n*@@*nota: con; punto";
    EXPECT_EQ(ApplyBarsText(bars, text), (QList<RestoredChoice>{{0, 1}, {1, 1}}));
    // The slot takes the bar's own spelling, not that of the text. Saving again therefore
    // normalises the case and drops the entries that did not match.
    EXPECT_EQ(bars[0].Indicaciones[1], "Bien cocido");
    cItemAB line;
    SaveToItem(line, bars, {}, "");
    EXPECT_EQ(line.Notas, "Punto:\r\nBien cocido;\r\nSalsas:\r\nVerde;\r\n*@@*");
}

// The order of the text decides, not that of the rows: Nada matches no option, Bien cocido in row
// 1 is taken, and Término medio is then ignored although it is row 0. Line breaks are not required
// when reading.
TEST(IndicationsTextTest, ReadingAnOptionsBarRestoresItsFirstMatchOnly)
{
    IndicationBars bars = sauceAndPoint();
    EXPECT_EQ(ApplyBarsText(bars, "Punto:Nada,Bien cocido,Término medio;"),
              (QList<RestoredChoice>{{0, 1}}));
}

// An empty section yields an empty option text, which would match the blank option in row 1 if
// empty texts were not skipped.
TEST(IndicationsTextTest, EmptySectionPressesNoEmptyOption)
{
    IndicationBars bars;
    bars[0] = bar("Salsas", enumBehaviourStyles::cCheckBox, {"Roja", "", "Verde"});
    EXPECT_TRUE(ApplyBarsText(bars, "Salsas:\r\n;\r\n*@@*").isEmpty());
    EXPECT_EQ(ApplyBarsText(bars, "Salsas:,Verde;"), (QList<RestoredChoice>{{0, 2}}));
}

// Bars are found by name and the first one wins, so the second section is looked up there as well;
// Tocino is not among its options and is lost.
TEST(IndicationsTextTest, TwoBarsWithOneNameReadIntoTheFirst)
{
    IndicationBars bars;
    bars[0] = bar("Extras", enumBehaviourStyles::cCheckBox, {"Queso"});
    bars[1] = bar("Extras", enumBehaviourStyles::cCheckBox, {"Tocino"});
    EXPECT_EQ(ApplyBarsText(bars, "Extras:Queso;Extras:Tocino;"), (QList<RestoredChoice>{{0, 0}}));
    EXPECT_EQ(bars[1].Indicaciones[0], "");
}

TEST(IndicationsTextTest, OptionBeyondTheSlotsShowsPressedButIsNotRecorded)
{
    IndicationBars bars;
    bars[0] = bar("Muchas", enumBehaviourStyles::cCheckBox,
                  {"o0", "o1", "o2", "o3", "o4", "o5", "o6", "o7", "o8"});
    // Slots cover rows 0 to 7. Row 8 is still returned as pressed, but it has no slot to be kept
    // in.
    EXPECT_EQ(ApplyBarsText(bars, "Muchas:o8;"), (QList<RestoredChoice>{{0, 8}}));
    EXPECT_EQ(BarChoicesText(bars[0]), "");
}

TEST(IndicationsTextTest, IngredientRowsUpdateQuantitiesWithoutRemoving)
{
    cItemAB line;
    auto quantities = std::make_shared<cItmIngredienteCol>();
    auto kept = std::make_shared<cItmIngrediente>();
    kept->PKIngrediente = 7;
    kept->Cantidad = cMucho;
    auto updated = std::make_shared<cItmIngrediente>();
    updated->PKIngrediente = 3;
    updated->Cantidad = cMucho;
    quantities->Add(kept);
    quantities->Add(updated);
    line.setCantidadesCol(quantities);

    // One row per case: a key already held, a new key, a new key without a quantity, and a key
    // that is not a number.
    const QList<IngredientRow> rows = {
        {"3", "Cebolla", cOmitir},
        {"5", "Chile", cPoco},
        {"9", "Sal", std::nullopt},
        {"x", "Sin clave", cMucho},
    };
    ASSERT_TRUE(SaveToItem(line, {}, rows, ""));
    // Two held plus keys 5 and 9; the row with key "x" is skipped. Ingredient 7 is in no row and
    // keeps its quantity. The list is changed in place, so this pointer sees the result.
    ASSERT_EQ(quantities->Count(), 4);
    EXPECT_EQ(quantities->Item(1)->Cantidad, cMucho);
    EXPECT_EQ(quantities->Item(2)->Cantidad, cOmitir);
    EXPECT_EQ(quantities->Item(2)->Descripcion, "Cebolla");
    EXPECT_EQ(quantities->Item(3)->PKIngrediente, 5);
    EXPECT_EQ(quantities->Item(3)->Cantidad, cPoco);
    EXPECT_EQ(quantities->Item(4)->PKIngrediente, 9);
    // A row without a quantity is stored as cNormal.
    EXPECT_EQ(quantities->Item(4)->Cantidad, cNormal);

    // A line without a list gets one.
    cItemAB bare;
    bare.setCantidadesCol(nullptr);
    SaveToItem(bare, {}, {{"4", "Ajo", cOmitir}}, "");
    ASSERT_TRUE(bare.CantidadesCol());
    // 99 is the stored value of cOmitir.
    EXPECT_EQ(bare.CantidadesCol()->Item(1)->Cantidad, 99);
}

} // namespace
} // namespace fingerkit::modif

namespace fingerkit::modif {
namespace {

TEST(IndicationsLayoutTest, BarsShareThePage)
{
    // Four bars: a page of 5520, 5120 left for the bars.
    EXPECT_EQ(IndicationsPageHeight(4), 5520);
    // The 5120 divided among four bars gives a step of 1280 between tops, starting at 225. Each
    // label sits 250 above its bar, so the first is at -25, and a bar's height is the step less
    // 350, here 930, with buttons 30 lower.
    const BarsLayout four = LayoutBars(4, IndicationsPageHeight(4) - 400, 8400);
    EXPECT_EQ(four.buttonWidth, 1000);
    EXPECT_EQ(four.barHeight, 930);
    EXPECT_EQ(four.buttonHeight, 900);
    EXPECT_EQ(four.tops, (QList<int>{225, 1505, 2785, 4065}));
    EXPECT_EQ(four.labelTops, (QList<int>{-25, 1255, 2535, 3815}));

    // One bar: the page keeps 3350 and the bar its ceiling of 1000.
    EXPECT_EQ(IndicationsPageHeight(1), 3350);
    const BarsLayout one = LayoutBars(1, IndicationsPageHeight(1) - 400, 8400);
    // The step would allow 2950 - 350 = 2600, so the ceiling decides.
    EXPECT_EQ(one.barHeight, 1000);
    EXPECT_EQ(one.buttonHeight, 970);
    EXPECT_EQ(one.tops, QList<int>{225});

    // No bars give the same page height as one, and the layout has to return empty lists without
    // dividing by the count.
    EXPECT_EQ(IndicationsPageHeight(0), 3350);
    EXPECT_TRUE(LayoutBars(0, 2950, 8400).tops.isEmpty());
}

} // namespace
} // namespace fingerkit::modif
