#pragma once

#include "controls/fingerkit/OrderLine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace fingerkit::modif {

// How a bar of the indications panel takes choices: a check-box bar keeps
// any number of options, an options bar one at a time.
enum class enumBehaviourStyles : qint16 { cNormal = 0, cCheckBox = 1, cOptions = 2 };

inline constexpr int kBarCount = 4;
// A bar records at most this many choices, one slot per option row.
inline constexpr int kBarSlots = 8;

// One bar position of the panel: its name, style, whether it is shown for
// the current line, and the text chosen in each option row (empty when the
// row is not chosen).
struct IndicationBar
{
    enumBehaviourStyles Tipo = enumBehaviourStyles::cNormal;
    QString Nombre;
    std::array<QString, kBarSlots> Indicaciones;
    bool Visible = false;
    // The option texts of the bar's grid, row by row, already unescaped.
    QStringList Opciones;
};

using IndicationBars = std::array<IndicationBar, kBarCount>;

// One row of the ingredient list: the ingredient key and description, and
// the chosen quantity code (nullopt while none was chosen).
struct IngredientRow
{
    QString Tag;
    QString Descripcion;
    std::optional<qint32> Clave;
};

// The separator between the bars part and the notes part of a line's notes.
inline const QString kNotesSeparator = QStringLiteral("*@@*");

// Escapes backslash, comma, colon and semicolon of an option text.
QString EscaparIndicacion(const QString& text);
// Undoes EscaparIndicacion in one left-to-right pass: "\\" gives "\",
// "\c" ",", "\d" ":" and "\p" ";"; any other character is copied as it is.
QString DesescaparIndicacion(const QString& text);

// The notes escapes: "\" becomes "\\", then ";" becomes "\p".
QString EscaparNotas(const QString& notes);
// The free notes of a line's notes text, as typed: the text after the first
// separator up to the next one or the end, with "\\" and "\p" undone in one
// pass. Empty when the text holds no separator.
QString NotasLibres(const QString& notas);

// A line's notes as a person reads them, one line of text after another
// ("\n" between them): the bars with something chosen, each bar's name and
// choices as they are written, then the notes; a bar with nothing chosen
// and an empty line show nothing.
QString NotasMostradas(const QString& notas);

// Records a touch on option `row` of bar `bar`: chosen, an options bar first
// empties its slots; the text goes into slot `row` when there is one.
// Not chosen, slot `row` is emptied.
void RecordChoice(IndicationBar& bar, int row, const QString& text, bool chosen);

// The choices of one bar, escaped, separated by "," CRLF; an options bar
// gives its first chosen slot only.
QString BarChoicesText(const IndicationBar& bar);
// The bars part: for each visible bar, its name, ":" CRLF, its choices and
// ";" CRLF.
QString BarsText(const IndicationBars& bars);

// The composition at OK: brings the line's ingredient quantities up to date
// from the list (adding entries, never removing any) and writes its notes.
// Always true: a row that cannot be read is skipped.
bool SaveToItem(cItemAB& item, const IndicationBars& bars, const QList<IngredientRow>& rows,
                const QString& notes);

// The first bar position whose name equals `name` without regard to case,
// or -1.
int FindBarByName(const IndicationBars& bars, const QString& name);
// The first option row of a bar whose text equals `text` without regard to
// case, or -1.
int FindOptionRow(const IndicationBar& bar, const QString& text);

// A choice restored by the reading: the bar position and the option row
// whose button is to show as pressed.
struct RestoredChoice
{
    int bar = -1;
    int row = -1;
    friend bool operator==(const RestoredChoice&, const RestoredChoice&) = default;
};

// The reading: records in `bars` the choices named in a notes text and
// answers the buttons to press, in order. Sections and items that match no
// shown bar or option are ignored without a message.
QList<RestoredChoice> ApplyBarsText(IndicationBars& bars, const QString& notas);

} // namespace fingerkit::modif

namespace fingerkit::modif {

// Where the shown bars stand on the indications page, in twips: n bars
// share the height h (each at most 1000 high, 350 apart, the first at 225)
// and each is one row of buttons w / 8 - 50 wide; each bar's caption stands
// 250 above its grid.
struct BarsLayout
{
    int buttonWidth = 0;
    int barHeight = 0;
    int buttonHeight = 0;
    QList<int> tops;       // of the grids, one per shown bar
    QList<int> labelTops;  // of their captions
};
// The height of the indications page for n shown bars.
int IndicationsPageHeight(int shownBars);
// The least height of that page, in twips, whose bars keep buttons of that
// height.
int IndicationsPageLeast(int shownBars, int buttonHeight);
BarsLayout LayoutBars(int shownBars, int h, int w);

} // namespace fingerkit::modif
