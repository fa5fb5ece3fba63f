/*
 * Builds a grid of buttons from a constant table and passes the command text in a pressed button's
 * tag to the shell. The grid's shape follows the panel's height: resizeEvent asks columnsFor for a
 * column count and, when it differs, reshapes the grid and has CargarBotones fill it again.
 * columnsFor and widthFor are static, so a width can be worked out before a panel exists.
 */
#include "pos/tillfront/frmOpt.h"

#include "pos/tillfront/CashierShell.h"

#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "framework/core/Vb.h"
#include "framework/widgets/ButtonGrid.h"

#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace tillfront {

namespace {

struct Option
{
    const char* caption;
    const char* command;
};

// Table order is screen order only. Each command travels with its caption, so the third button
// runs "11".
constexpr Option Options[] = {
    {"Calculadora (Shift+F2)", "1"},
    {"Cancelaciones (F9)", "2"},
    {"Facturación dividida", "11"},
    {"Recepción de cobros (Alt+1)", "3"},
    {"Pagos (Alt+2)", "4"},
    {"Ingresos (Alt+3)", "5"},
    {"Retiros (Alt+4)", "6"},
    {"Abrir cajón (Alt+0)", "7"},
    {"Configuración (Alt+5)", "8"},
    {"Ayuda (F1)", "9"},
    {"Buscar ticket", "12"},
    {"Cerrar aplicación (Alt+F4)", "10"},
    {"Configurar recolección parcial", "13"},
    {"Funciones (alt+F8)", "14"},
};

constexpr int GridTop = 100; // twips

} // namespace

frmOpt::frmOpt(CashierShell& shell, QWidget* parent) : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("frmOpt"));
    setWindowTitle(QStringLiteral("Más opciones"));
    m_grid = new widgets::ButtonGrid(static_cast<int>(std::size(Options)), 1, this);
    m_grid->setObjectName(QStringLiteral("eGB"));
    CargarBotones();
    connect(m_grid, &widgets::ButtonGrid::ButtonClick, this,
            [this](int, const QString& tag) {
                m_shell.OcultarOpciones();
                EjecutarComandoTeclado(tag);
            });
}

// Cells count from 1 and fill row by row: with 3 columns, k = 4 lands in row 2, column 2.
void frmOpt::CargarBotones()
{
    int k = 0;
    const int columns = m_grid->columns();
    for (const Option& o : Options) {
        m_grid->setCaption(k / columns + 1, k % columns + 1, QString::fromUtf8(o.caption));
        m_grid->setTag(k / columns + 1, k % columns + 1, QString::fromLatin1(o.command));
        ++k;
    }
}

int frmOpt::columnsFor(int height)
{
    constexpr int count = int(std::size(Options));
    const int step = widgets::kTouchSize + widgets::ButtonGrid::kSpacing;
    // One spacing is added because n rows need only n - 1 gaps. The minimum of one row keeps the
    // division below from dividing by zero; 5 rows give (14 + 4) / 5 = 3 columns.
    const int rows = std::max(1, (height - vb::TwipsToPixels(GridTop) + widgets::ButtonGrid::kSpacing) / step);
    return (count + rows - 1) / rows;
}

int frmOpt::widthFor(int height)
{
    const int columns = columnsFor(height);
    if (columns <= 1)
        return PreferredWidth;
    // Each column as wide as the one column of a panel of the preferred width.
    const int column = vb::TwipsToPixels(gridPlace(vb::PixelsToTwips(PreferredWidth)).width);
    return std::max(PreferredWidth, columns * (column + widgets::ButtonGrid::kSpacing) + 2 * vb::TwipsToPixels(100));
}

void frmOpt::EjecutarComandoTeclado(const QString& command)
{
    m_shell.EjecutarComandoTeclado(command);
}

frmOpt::GridPlace frmOpt::gridPlace(int innerWidthTwips)
{
    // Both branches meet at 1800 twips, where the width is 1600. An inner width of 4500 gives left
    // 1450; under 200 the width turns negative, and resizeEvent clamps it to 0.
    const int width = innerWidthTwips > 1800 ? 1600 : innerWidthTwips - 200;
    return {(innerWidthTwips - width) / 2, width};
}

void frmOpt::keyReleaseEvent(QKeyEvent* event)
{
    // F1 counts with or without the keypad flag, and is consumed even when there is no main form.
    if (event->key() == Qt::Key_F1 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (pos::frmMain* main = m_shell.app().MainForm())
            main->cmdAyuda();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmOpt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(height());
    if (columns != m_grid->columns()) {
        constexpr int count = int(std::size(Options));
        // Three columns take (14 + 2) / 3 = 5 rows, leaving one cell over. Cell positions depend
        // on the column count, so the buttons are filled after the reshape.
        m_grid->setShape((count + columns - 1) / columns, columns);
        CargarBotones();
    }
    const int top = vb::TwipsToPixels(GridTop);
    if (columns <= 1) {
        const GridPlace place = gridPlace(vb::PixelsToTwips(width()));
        m_grid->setGeometry(vb::TwipsToPixels(place.left), top, qMax(0, vb::TwipsToPixels(place.width)),
                            qMax(0, height() - top));
        return;
    }
    // Several columns share the panel's width; the rows take a finger's
    // height each, from the top.
    const int margin = vb::TwipsToPixels(100);
    const int rows = m_grid->rows();
    m_grid->setGeometry(margin, top, qMax(0, width() - 2 * margin),
                        std::min(height() - top, rows * (widgets::kTouchSize + widgets::ButtonGrid::kSpacing)));
}

} // namespace tillfront
