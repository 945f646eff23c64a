#pragma once
// The host program for a check: its data folder made, and the host started
// with its output read until it names the port it listens on.
#include <QProcess>
#include <QString>
#include <QStringList>

// Starts `program` with `arguments` in `process`; the port it listens on, or
// -1 (its output on stderr) when it did not come up within 30 s.
int StartHost(QProcess& process, const QString& program, const QStringList& arguments);

// Runs `program --data DATA --init`; false (said on stderr) when it fails.
bool InitHostData(const QString& program, const QString& data);
