#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace cashdrop {

class cMainRecoleccion;

// The lock screen: no frame and no close box; it can only be left through
// "Aceptar" (the partial cash-out) or "Cancelar" (skipping it, by right).
// Escape and closing the window do nothing.
class frmLockScreen : public QDialog
{
    Q_OBJECT
public:
    explicit frmLockScreen(QWidget* parent = nullptr);

    void SetObjects(cMainRecoleccion* collection);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void leaveIf(bool allowed, int result);

    QPointer<cMainRecoleccion> m_collection;
    QLabel* m_label;
    QPushButton* m_accept;
    QPushButton* m_cancel;
    bool m_leaving = false;
};

} // namespace cashdrop
