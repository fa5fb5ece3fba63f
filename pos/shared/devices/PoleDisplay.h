#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace settings { class NodeVars; }

namespace pos {

// The customer pole display: a character display on a serial line. The
// program knows no model; every control sequence comes from the
// workstation settings ([POSVAR]) as a list of decimal character codes
// ("27,64"). Texts leave as Latin-1 bytes.

// The bytes of a code list: parts split on ",", blanks around a part
// allowed, a fraction rounded to the nearest whole number (a half to the
// even one); an empty part, a part that is no number and a value outside
// 0-255 add nothing, and the following parts still count.
QByteArray CodigosACadena(const QString& codes);

// The device the bytes go to, addressed by name. Each output opens the
// line, writes and closes it again; nothing stays open between outputs.
class PoleDevice
{
public:
    virtual ~PoleDevice();
    virtual void setName(const QString& name) = 0;
    // False when the bytes could not be written (no port, port refused).
    virtual bool send(const QByteArray& bytes) = 0;
};

using PoleDeviceFactory = std::function<std::unique_ptr<PoleDevice>()>;

// The line's settings, kept per device name in the workstation settings
// (section "SerialDevice_<name>").
struct SerialLineSettings
{
    QString port;          // "/dev/ttyUSB0", "ttyS0", ...
    int baudRate = 9600;
    int dataBits = 8;
    QString parity = QStringLiteral("N"); // N, E, O, S, M
    int stopBits = 1;                    // 1 or 2

    static SerialLineSettings load(const settings::NodeVars& settings, const QString& device);
    bool save(settings::NodeVars& settings, const QString& device) const;
};

// The real device: a serial port through QSerialPort.
class SerialPoleDevice : public PoleDevice
{
public:
    explicit SerialPoleDevice(const settings::NodeVars& settings);
    void setName(const QString& name) override { m_name = name; }
    const QString& name() const { return m_name; }
    bool send(const QByteArray& bytes) override;

private:
    const settings::NodeVars& m_settings;
    QString m_name;
};

// The output routines the sale screens call. They do not check whether the
// display is in use: the callers do (the pole-display flag).
class PoleDisplay
{
public:
    using Clock = std::function<QDateTime()>;

    PoleDisplay(const settings::NodeVars& settings, PoleDeviceFactory devices, Clock clock = {});

    // What each routine sends, without sending it.
    QByteArray mensaje(const QString& text) const;
    QByteArray bienvenida() const;
    QByteArray despedida() const;
    QByteArray lineas(const QString& line1, const QString& line2, int decimals) const;

    bool DisplayMensaje(const QString& text) const { return send(mensaje(text)); }
    bool DisplayBienvenida() const { return send(bienvenida()); }
    bool DisplayDespedida() const { return send(despedida()); }
    // Line 2 is an amount: shown with the workstation's decimals when it is
    // a number, as it is otherwise.
    bool DisplayLineas(const QString& line1, const QString& line2, int decimals = 2) const
    {
        return send(lineas(line1, line2, decimals));
    }

    static QString setting(const settings::NodeVars& settings, const char* key, const char* defaultValue);

private:
    bool send(const QByteArray& bytes) const;
    QByteArray codes(const char* key, const char* defaultValue) const;
    QString text(const char* key, const char* defaultValue) const;

    const settings::NodeVars& m_settings;
    PoleDeviceFactory m_devices;
    Clock m_clock;
};

} // namespace pos
