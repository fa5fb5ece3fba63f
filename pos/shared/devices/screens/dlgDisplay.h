#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pos {

class PoleDevice;
class PosApplication;

// The serial line of a device ("Configuración del puerto"): the ports the
// system has, speed and framing, kept under the device's name.
class dlgPuerto : public QDialog
{
    Q_OBJECT
public:
    dlgPuerto(PosApplication& app, const QString& device, QWidget* parent = nullptr);
    void Aceptar();

private:
    PosApplication& m_app;
    QString m_device;
    QComboBox* m_port;
    QComboBox* m_speed;
    QComboBox* m_bits;
    QComboBox* m_parity;
    QComboBox* m_stop;
};

// The pole-display set-up ("Configuración del Display"): whether a display
// is connected, its code lists, size and texts, the serial line, and a
// guided test that sends the sequences typed in the fields (not the stored
// ones) and asks what the display shows. Only Aceptar stores anything.
class dlgDisplay : public QDialog
{
    Q_OBJECT
public:
    explicit dlgDisplay(PosApplication& app, QWidget* parent = nullptr);
    ~dlgDisplay() override;

    void CargarDisplay();
    void HabilitarCampos(bool on);
    bool ValidarDisplay();
    void GuardarDisplay();
    void Aceptar();
    void Puerto();
    // The guided test; true when every step was confirmed.
    bool Probar();

private:
    // Sends through the dialog's device; a failure says nothing.
    void send(const QByteArray& bytes);
    // The clear field read as one whole character code, when it is one.
    QByteArray clearCharacter() const;

    PosApplication& m_app;
    std::unique_ptr<PoleDevice> m_device;
    QCheckBox* m_enable;
    QLineEdit* m_init;
    QLineEdit* m_clear;
    QLineEdit* m_secondLine;
    QLineEdit* m_columns;
    QLineEdit* m_lines;
    QLineEdit* m_welcome;
    QLineEdit* m_end;
    QLabel* m_info;
};

} // namespace pos
