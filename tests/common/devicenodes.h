#ifndef DEVICENODES_H
#define DEVICENODES_H

#include <QString>

// A test that needs a device file makes its own node inside its temporary
// folder, never hands the code under test the system's /dev/null or
// /dev/zero: code that should refuse a device and does not would replace or
// fill the system's node, and every program on the machine reading it would
// break. A node here carries the same device numbers, so it reads and
// writes as the system's does; what faulty code does to it stays in the
// test's folder.
namespace DeviceNodes {

enum Device { Null, Zero };

// Makes `path` a character device node like the system's null or zero
// device. Only root may make one; otherwise false, with the reason in `why`
// (the test then skips what needs the node).
bool make(const QString &path, Device device, QString *why);

} // namespace DeviceNodes

#endif // DEVICENODES_H
