/*
 * Builds the byte strings for a customer display and writes them to a serial port. Each output
 * joins control codes from the settings, turned into bytes by CodigosACadena, with Latin-1 text.
 * PoleDisplay::send then takes a new device from the factory, names it and hands it the bytes.
 * SerialPoleDevice loads the line settings for that name on each send, so a changed setting
 * applies from the next output.
 */
#include "pos/shared/devices/PoleDisplay.h"

#include "framework/settings/NodeVars.h"

#include <QLocale>
#include <QSerialPort>
#include <QStringList>

#include <cmath>

namespace pos {

namespace {

const QString Application = QStringLiteral("Tolvena");
const QString Section = QStringLiteral("POSVAR");

QString deviceSection(const QString& device)
{
    return QStringLiteral("SerialDevice_") + device;
}

} // namespace

QByteArray CodigosACadena(const QString& codes)
{
    QByteArray bytes;
    const QStringList parts = codes.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QString number = part.trimmed();
        if (number.isEmpty())
            continue;
        bool ok = false;
        // The C locale keeps the point as decimal sign whatever the workstation's language. It
        // also accepts "inf" and "nan" as numbers, hence the finite test that follows.
        const double value = QLocale::c().toDouble(number, &ok);
        if (!ok || !std::isfinite(value))
            continue;
        // The default rounding mode sends a half to the even neighbour.
        const double code = std::nearbyint(value);
        // The range is tested after rounding: 255.4 becomes 255 and passes, 255.5 becomes 256 and
        // is dropped.
        if (code < 0 || code > 255)
            continue;
        // The step through unsigned char keeps 128 to 255 defined where char is signed.
        bytes.append(char(static_cast<unsigned char>(code)));
    }
    return bytes;
}

PoleDevice::~PoleDevice() = default;

SerialLineSettings SerialLineSettings::load(const settings::NodeVars& settings, const QString& device)
{
    SerialLineSettings line;
    const QString section = deviceSection(device);
    // The port has no default; while it is unset, send stops before opening anything.
    line.port = settings.Get(Application, section, QStringLiteral("Puerto"));
    line.baudRate = int(settings.GetNumber(Application, section, QStringLiteral("Velocidad"), 9600));
    line.dataBits = int(settings.GetNumber(Application, section, QStringLiteral("Bits"), 8));
    line.parity = settings.Get(Application, section, QStringLiteral("Paridad"), QStringLiteral("N"));
    line.stopBits = int(settings.GetNumber(Application, section, QStringLiteral("Parada"), 1));
    return line;
}

bool SerialLineSettings::save(settings::NodeVars& settings, const QString& device) const
{
    const QString section = deviceSection(device);
    // The chain stops at the first value that cannot be stored; those before it stay written.
    return settings.Set(Application, section, QStringLiteral("Puerto"), port)
           && settings.Set(Application, section, QStringLiteral("Velocidad"), QString::number(baudRate))
           && settings.Set(Application, section, QStringLiteral("Bits"), QString::number(dataBits))
           && settings.Set(Application, section, QStringLiteral("Paridad"), parity)
           && settings.Set(Application, section, QStringLiteral("Parada"), QString::number(stopBits));
}

SerialPoleDevice::SerialPoleDevice(const settings::NodeVars& settings) : m_settings(settings) {}

bool SerialPoleDevice::send(const QByteArray& bytes)
{
    const SerialLineSettings line = SerialLineSettings::load(m_settings, m_name);
    if (line.port.trimmed().isEmpty())
        return false;
    QSerialPort port;
    port.setPortName(line.port);
    if (!port.open(QIODevice::WriteOnly))
        return false;
    // Only the first letter counts, in either case, so "even" selects E. An empty text or an
    // unknown letter ends as no parity.
    const QChar parity = line.parity.isEmpty() ? QLatin1Char('N') : line.parity.at(0).toUpper();
    port.setBaudRate(line.baudRate);
    // The cast to the enum is valid only for 5 to 8; another number, such as 9, falls back to 8
    // bits.
    port.setDataBits(line.dataBits >= 5 && line.dataBits <= 8 ? QSerialPort::DataBits(line.dataBits)
                                                              : QSerialPort::Data8);
    port.setParity(parity == QLatin1Char('E')   ? QSerialPort::EvenParity
                   : parity == QLatin1Char('O') ? QSerialPort::OddParity
                   : parity == QLatin1Char('S') ? QSerialPort::SpaceParity
                   : parity == QLatin1Char('M') ? QSerialPort::MarkParity
                                                : QSerialPort::NoParity);
    port.setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    qint64 written = 0;
    // write may take only part of the bytes, so the loop continues from the count taken so far.
    // Each round waits up to two seconds, which blocks the caller. An empty byte string skips the
    // loop and counts as sent.
    while (written < bytes.size()) {
        const qint64 n = port.write(bytes.constData() + written, bytes.size() - written);
        if (n < 0)
            break;
        written += n;
        if (!port.waitForBytesWritten(2000))
            break;
    }
    port.close();
    return written == bytes.size();
}

PoleDisplay::PoleDisplay(const settings::NodeVars& settings, PoleDeviceFactory devices, Clock clock)
    : m_settings(settings), m_devices(std::move(devices)), m_clock(std::move(clock))
{
}

QString PoleDisplay::setting(const settings::NodeVars& settings, const char* key, const char* defaultValue)
{
    return settings.Get(Application, Section, QString::fromLatin1(key), QString::fromUtf8(defaultValue));
}

QByteArray PoleDisplay::codes(const char* key, const char* defaultValue) const
{
    return CodigosACadena(setting(m_settings, key, defaultValue));
}

QString PoleDisplay::text(const char* key, const char* defaultValue) const
{
    return setting(m_settings, key, defaultValue);
}

QByteArray PoleDisplay::mensaje(const QString& message) const
{
    return codes("QJClearValue", "12") + message.toLatin1();
}

QByteArray PoleDisplay::bienvenida() const
{
    // The clock can be supplied from outside; without one the system time is used. With the
    // default settings the display gets byte 12, BIENVENIDO, bytes 13 and 10, then a date such as
    // 05-03-24.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    return codes("QJClearValue", "12") + text("QjMsgValue", "BIENVENIDO").toLatin1()
           + codes("QjSecondLineValue", "13,10") + now.toString(QStringLiteral("dd-MM-yy")).toLatin1();
}

QByteArray PoleDisplay::despedida() const
{
    return codes("QJClearValue", "12") + text("QjMsgEndValue", "Gracias").toLatin1();
}

QByteArray PoleDisplay::lineas(const QString& line1, const QString& line2, int decimals) const
{
    bool isNumber = false;
    const double amount = QLocale::c().toDouble(line2.trimmed(), &isNumber);
    // "12.5" with 2 decimals becomes "12.50". The decimals are held within 0 to 6, so 9 counts as
    // 6 and -1 as 0. Text that is no number goes out untrimmed.
    const QString second = isNumber ? QLocale::c().toString(amount, 'f', qBound(0, decimals, 6)) : line2;
    return codes("QJClearValue", "12") + line1.toLatin1() + codes("QjSecondLineValue", "13,10") + second.toLatin1();
}

bool PoleDisplay::send(const QByteArray& bytes) const
{
    if (!m_devices)
        return false;
    std::unique_ptr<PoleDevice> device = m_devices();
    if (!device)
        return false;
    // The name must be set before sending: it selects the section SerialDevice_Display from which
    // the serial device loads its line settings.
    device->setName(QStringLiteral("Display"));
    return device->send(bytes);
}

} // namespace pos
