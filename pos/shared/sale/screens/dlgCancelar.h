#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QTimer;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace pos {

class cAppLogic;

// The small modal dialog that asks what to do with an account or ticket to
// cancel: everything (btn0, after a confirmation), modify its orders (btn1)
// or close without changes (btn2, also when the time-out runs out). The
// caller reads the answer from Opt. It changes nothing in the database.
class dlgCancelar : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int Opt MEMBER Opt)
public:
    enum Answer { CancelarTodo = 0, ModificarOrden = 1, Cerrar = 4 };

    // `timeoutSeconds`: the dialog closes itself after that many seconds
    // once shown; 0 never.
    explicit dlgCancelar(int timeoutSeconds, QWidget* parent = nullptr);

    int Opt = Cerrar;

    // Enables the whole-cancellation and the order-editing buttons.
    void Config(bool wholeEnabled, bool editEnabled);
    // A credit sale (payment form 2) may not have its orders modified. The
    // key is bound; a failing query or no row leaves the buttons as they
    // are.
    void check_formapago(db::Connection* connection, qint64 saleKey);

    widgets::TouchButton* btn(int index) const { return m_btn.at(std::size_t(index)); }
    QTimer* Timer() const { return m_timer; }
    // One tick of the time-out (the timer calls it every second).
    void tick();

    // The program's editing-action check, asked with "Todo" before the
    // confirmation; without one every action may run.
    std::function<bool(const QString& action)> ValidarAutorizacion;

    // Installs this dialog as the sale logic's cancel dialog, each one made
    // with the program's editing-action check `authorise` (none: every
    // action may run).
    static void install(cAppLogic& logic, std::function<int()> timeoutSeconds,
                        std::function<bool(const QString& action)> authorise = {});

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnClick(int index);
    void answer(int opt);

    std::array<widgets::TouchButton*, 3> m_btn{};
    QTimer* m_timer;
    int m_ticks = 1;
    int m_limit = 0;
    int m_timeout = 0;
};

} // namespace pos
