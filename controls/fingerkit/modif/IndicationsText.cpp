/*
 * Turns the choices made on the indication bars into the text kept in an order line's Notas, and
 * back again. SaveToItem joins the bars' text and the free notes with kNotesSeparator;
 * ApplyBarsText reads the bars back and NotasLibres the notes. Colons, commas and semicolons
 * structure the text, so the writing side escapes them inside options, and the reading side must
 * split first and unescape afterwards. NotasMostradas makes the version for display, and the last
 * functions work out the height and positions of the bars.
 */
#include "controls/fingerkit/modif/IndicationsText.h"

#include <QRegularExpression>

namespace fingerkit::modif {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Undoes backslash escapes in one left-to-right pass; `escapes` maps the
// character after a backslash to what it stands for. A backslash followed by
// anything else, or ending the text, is copied as it is.
QString unescape(const QString& text, const QList<std::pair<QChar, QChar>>& escapes)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // One pass matters: the stored text \\c means a backslash and a plain c. Replacing the
        // codes one after another could take its last two characters for an escaped comma.
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            bool replaced = false;
            for (const auto& [code, meaning] : escapes) {
                if (next == code) {
                    out.append(meaning);
                    replaced = true;
                    break;
                }
            }
            if (replaced) {
                // Steps over the code character as well, so the second backslash of a pair cannot
                // start another escape.
                ++i;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

} // namespace

QString EscaparIndicacion(const QString& text)
{
    QString out = text;
    // The backslash goes first. Later, it would double the backslashes added for the other
    // characters, and "a,b" would end as a\\cb instead of a\cb.
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u',', QStringLiteral("\\c"));
    out.replace(u':', QStringLiteral("\\d"));
    out.replace(u';', QStringLiteral("\\p"));
    return out;
}

QString DesescaparIndicacion(const QString& text)
{
    return unescape(text, {{u'\\', u'\\'}, {u'c', u','}, {u'd', u':'}, {u'p', u';'}});
}

QString EscaparNotas(const QString& notes)
{
    QString out = notes;
    out.replace(u'\\', QStringLiteral("\\\\"));
    // Escaping the semicolon keeps free notes from being cut where ApplyBarsText splits its
    // sections. The codes here must match those NotasLibres undoes.
    out.replace(u';', QStringLiteral("\\p"));
    return out;
}

QString NotasLibres(const QString& notas)
{
    const qsizetype start = notas.indexOf(kNotesSeparator);
    if (start < 0)
        return {};
    const qsizetype from = start + kNotesSeparator.size();
    const qsizetype end = notas.indexOf(kNotesSeparator, from);
    const QString part = end < 0 ? notas.mid(from) : notas.mid(from, end - from);
    return unescape(part, {{u'\\', u'\\'}, {u'p', u';'}});
}

QString NotasMostradas(const QString& notas)
{
    // Matches what BarsText writes for a bar without choices: the name and colon, then a line with
    // only a semicolon. The lookbehind accepts a line start without consuming the break, so
    // several empty bars in a row are all removed.
    static const QRegularExpression nothingChosen(QStringLiteral("(?:^|(?<=\\n))[^\\r\\n]*:\\r\\n;\\r\\n"));
    const qsizetype notes = notas.indexOf(kNotesSeparator);
    QString text = notes < 0 ? notas : notas.left(notes);
    text.remove(nothingChosen);
    if (notes >= 0)
        text += u'\n' + notas.mid(notes + kNotesSeparator.size());
    QStringList lines;
    for (const QString& line : text.replace(kCrLf, QStringLiteral("\n")).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines.join(u'\n');
}

void RecordChoice(IndicationBar& bar, int row, const QString& text, bool chosen)
{
    // An options bar holds one choice, so the earlier one is wiped before the new one is stored.
    // Other bars gather choices, one per row.
    if (chosen && bar.Tipo == enumBehaviourStyles::cOptions)
        bar.Indicaciones.fill(QString());
    if (row < 0 || row >= kBarSlots)
        return;
    bar.Indicaciones[static_cast<size_t>(row)] = chosen ? text : QString();
}

QString BarChoicesText(const IndicationBar& bar)
{
    QString out;
    for (const QString& slot : bar.Indicaciones) {
        if (slot.isEmpty())
            continue;
        if (!out.isEmpty())
            out += u',' + kCrLf;
        out += EscaparIndicacion(slot);
        // Only the first filled slot of an options bar is written, even if more are filled.
        if (bar.Tipo == enumBehaviourStyles::cOptions)
            break;
    }
    return out;
}

QString BarsText(const IndicationBars& bars)
{
    QString out;
    for (const IndicationBar& bar : bars) {
        // A visible bar is written even with nothing chosen, as its name, a colon and a lone
        // semicolon. Hidden bars are left out.
        if (bar.Visible)
            out += bar.Nombre + u':' + kCrLf + BarChoicesText(bar) + u';' + kCrLf;
    }
    return out;
}

bool SaveToItem(cItemAB& item, const IndicationBars& bars, const QList<IngredientRow>& rows,
                const QString& notes)
{
    auto cantidades = item.CantidadesCol();
    if (!cantidades) {
        cantidades = std::make_shared<cItmIngredienteCol>();
        item.setCantidadesCol(cantidades);
    }
    for (const IngredientRow& row : rows) {
        bool ok = false;
        // Rows whose Tag is not a whole number carry no ingredient key and are skipped.
        const qint32 key = row.Tag.trimmed().toInt(&ok);
        if (!ok)
            continue;
        std::shared_ptr<cItmIngrediente> entry;
        // An ingredient already in the collection is updated in place, so saving again adds no
        // duplicate. Entries with no matching row stay as they were.
        for (const auto& existing : *cantidades) {
            if (existing && existing->PKIngrediente == key) {
                entry = existing;
                break;
            }
        }
        if (!entry) {
            entry = std::make_shared<cItmIngrediente>();
            cantidades->Add(entry);
        }
        // A row without a Clave is saved as cNormal.
        entry->Cantidad = static_cast<enumCantidades>(row.Clave.value_or(cNormal));
        entry->PKIngrediente = key;
        entry->Descripcion = row.Descripcion;
    }
    item.Notas = BarsText(bars) + kNotesSeparator + EscaparNotas(notes);
    return true;
}

int FindBarByName(const IndicationBars& bars, const QString& name)
{
    // Only shown bars: a hidden position keeps the name of an earlier line's
    // bar, and a choice recorded there would never be written back.
    for (int i = 0; i < kBarCount; ++i) {
        const IndicationBar& bar = bars[static_cast<size_t>(i)];
        if (bar.Visible && bar.Nombre.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int FindOptionRow(const IndicationBar& bar, const QString& text)
{
    const QString wanted = text.toLower();
    for (int r = 0; r < bar.Opciones.size(); ++r) {
        // The comparison ignores case, and the first match wins when two options differ only in
        // case.
        if (bar.Opciones.at(r).toLower() == wanted)
            return r;
    }
    return -1;
}

QList<RestoredChoice> ApplyBarsText(IndicationBars& bars, const QString& notas)
{
    QList<RestoredChoice> pressed;
    QString text = notas;
    // The line breaks are only layout between the parts. Left in, they would become part of the
    // bar names and options and spoil the matching.
    text.remove(kCrLf);
    const QStringList sections = text.split(u';');
    for (const QString& section : sections) {
        const qsizetype colon = section.indexOf(u':');
        if (section.isEmpty() || colon < 0)
            continue;
        // Option colons are stored as \d, so a second plain colon cannot belong to a choice, and
        // the choices end there.
        const qsizetype second = section.indexOf(u':', colon + 1);
        const QString name = section.left(colon);
        const QString choices =
            second < 0 ? section.mid(colon + 1) : section.mid(colon + 1, second - colon - 1);
        const int position = FindBarByName(bars, name);
        if (position < 0)
            continue;
        IndicationBar& bar = bars[static_cast<size_t>(position)];
        for (const QString& item : choices.split(u',')) {
            // A bar written without choices names no option, not an empty one.
            if (item.isEmpty())
                continue;
            const QString option = DesescaparIndicacion(item);
            const int row = FindOptionRow(bar, option);
            if (row < 0)
                continue;
            // Stores the bar's own spelling of the option, which may differ in case from the saved
            // one.
            RecordChoice(bar, row, bar.Opciones.at(row), true);
            pressed.append({position, row});
            // Without this stop, a second saved choice would replace the first in an options bar,
            // and both would be reported as pressed.
            if (bar.Tipo == enumBehaviourStyles::cOptions)
                break;
        }
    }
    return pressed;
}

} // namespace fingerkit::modif

namespace fingerkit::modif {

int IndicationsPageHeight(int shownBars)
{
    // At 1380 a bar, LayoutBars has 1030 left for each after its 350, enough for its limit of
    // 1000. Up to two bars (2760) the minimum of 3350 applies.
    return std::max(1380 * shownBars, 3350);
}

// Two bars with buttons 720 high need 400 + 2 * 1100 = 2600. A count of 0 is measured as one bar.
int IndicationsPageLeast(int shownBars, int buttonHeight)
{
    // LayoutBars' margins, and each bar's caption over its buttons.
    return 400 + std::max(1, shownBars) * (350 + buttonHeight + 30);
}

BarsLayout LayoutBars(int shownBars, int h, int w)
{
    BarsLayout layout;
    layout.buttonWidth = w / 8 - 50;
    // Also keeps a count of 0 away from the division below. Only buttonWidth is set in that case.
    if (shownBars < 1 || shownBars > kBarCount)
        return layout;
    // For two bars and h = 3350, (3350 - 700) / 2 = 1325 is held to 1000. The buttons are then 970
    // high, the tops 225 and 1575, and the labels sit 250 above them.
    layout.barHeight = std::min((h - 350 * shownBars) / shownBars, 1000);
    layout.buttonHeight = layout.barHeight - 30;
    int top = 225;
    for (int k = 0; k < shownBars; ++k) {
        layout.tops << top;
        layout.labelTops << top - 250;
        top += layout.barHeight + 350;
    }
    return layout;
}

} // namespace fingerkit::modif
