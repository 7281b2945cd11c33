#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

// How the domain code shows its boxes and reads its texts. Temporary: it stands in for
// the program's message service until that one is available.

using TExibidorMensagem = std::function<QMessageBox::StandardButton(const QString& texto,
                                                                    QMessageBox::StandardButtons botoes)>;

QMessageBox::StandardButton MensagemDominio(const QString& texto,
                                            QMessageBox::StandardButtons botoes = QMessageBox::Ok);
QString TextoDominio(const QString& chave);

// Replaces the box shown (null: a plain QMessageBox); returns the one replaced.
TExibidorMensagem DefineExibidorMensagemDominio(TExibidorMensagem exibidor);
