/*
 * Wires a DmmLink to in-process simulated devices. The link's factory builds a new SimDevice on
 * each open, and the write tap copies every text that is sent.
 */
#include "support/sim_link.h"

SimLink::SimLink(sim::Faults f, sim::Eol e)
    : faults(f), eol(e),
      link([this](int port, qint32, shell::LinkError *error, QString *why) -> std::unique_ptr<QIODevice> {
          // Absent ports are checked first, so a port listed in both `absent` and `others` gets no
          // device.
          if (absent.contains(port)) {
              *error = shell::LinkError::MissingDevice;
              *why = QStringLiteral("No serial device for COM %1.").arg(port);
              return nullptr;
          }
          // Ports that are not in `others` use `instrument`.
          auto created = std::make_unique<sim::SimDevice>(*others.value(port, &instrument), faults, eol);
          created->setBaud(baud);
          if (!created->isOpen())
              created->open(QIODevice::ReadWrite);
          device = created.get();
          ++opens;
          return created;
      })
{
    link.setWriteTap([this](const QString &text) { written.append(text); });
}

bool SimLink::open()
{
    link.Port(1);
    link.BaudRate(9600);
    return link.Open();
}

QStringList SimLink::wire() const
{
    QStringList commands;
    // Before any open there is no device, so the list is empty.
    if (device) {
        for (const QByteArray &command : device->commands())
            commands.append(QString::fromLatin1(command));
    }
    return commands;
}
