#pragma once

#include <QDialog>

#include <array>

class QCheckBox;

namespace settings { class NodeVars; }

namespace tillfront {

// The sections of this workstation's cash-cut report ("Personalizar
// Ticket"): nine switches the script's cash-count layout reads from the
// workstation settings. "&Cerrar" stores them as "1"/"0"; closing the
// window by its close box stores nothing.
class dlgStTkt : public QDialog
{
    Q_OBJECT
public:
    explicit dlgStTkt(settings::NodeVars& store, QWidget* parent = nullptr);

    QCheckBox* chkOpt(int index) const { return m_options.at(size_t(index)); }

    void CargarSecciones();
    void GuardarSecciones();

private:
    settings::NodeVars& m_store;
    std::array<QCheckBox*, 9> m_options{};
};

} // namespace tillfront
