#include "pos/tillfront/frmOpt.h"

#include "pos/tillfront/CashierShell.h"

#include "pos/shared/PosApplication.h"
#include "pos/shared/frmMain.h"

#include "framework/core/Vb.h"
#include "framework/widgets/ButtonGrid.h"

#include <QKeyEvent>

namespace tillfront {

namespace {

struct Option
{
    const char* caption;
    const char* command;
};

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

void frmOpt::CargarBotones()
{
    int row = 1;
    for (const Option& o : Options) {
        m_grid->setCaption(row, 1, QString::fromUtf8(o.caption));
        m_grid->setTag(row, 1, QString::fromLatin1(o.command));
        ++row;
    }
}

void frmOpt::EjecutarComandoTeclado(const QString& command)
{
    m_shell.EjecutarComandoTeclado(command);
}

frmOpt::GridPlace frmOpt::gridPlace(int innerWidthTwips)
{
    const int width = innerWidthTwips > 1800 ? 1600 : innerWidthTwips - 200;
    return {(innerWidthTwips - width) / 2, width};
}

void frmOpt::keyReleaseEvent(QKeyEvent* event)
{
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
    const GridPlace place = gridPlace(vb::PixelsToTwips(width()));
    const int top = vb::TwipsToPixels(GridTop);
    m_grid->setGeometry(vb::TwipsToPixels(place.left), top, qMax(0, vb::TwipsToPixels(place.width)),
                        qMax(0, height() - top));
}

} // namespace tillfront
