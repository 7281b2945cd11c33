#pragma once

#include "support/InterfaceTeste.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the first visible top-level window of class T as soon as one shows (a modal
// screen opened inside the event loop), once, from a timer of its own.
template <class T>
class AoAbrir {
public:
    explicit AoAbrir(std::function<void(T*)> acao) : m_acao(std::move(acao))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* janela : QApplication::topLevelWidgets())
                if (T* tela = qobject_cast<T*>(janela); tela && tela->isVisible()) {
                    m_timer.stop();
                    ++vezes;
                    m_acao(tela);
                    return;
                }
        });
        m_timer.start();
    }
    int vezes = 0;

private:
    std::function<void(T*)> m_acao;
    QTimer m_timer;
};

// The picture of a screen as a 1366 x 768 display shows it (the screen in the middle of
// the program's background), for the README and for looking at: into BOVITRAK_CAPTURAS
// (scripts/capturas.sh gives docs/), or "capturas" of the current folder.
inline void GuardaImagem(QWidget* tela, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("BOVITRAK_CAPTURAS", QDir::current().filePath(QStringLiteral("capturas")));
    QDir().mkpath(pasta);
    QPixmap fundo(1366, 768);
    fundo.fill(QColor(0x00, 0x56, 0x73));
    QPixmap imagem = tela->grab();
    {
        QPainter pintor(&fundo);
        pintor.drawPixmap((1366 - imagem.width()) / 2, (768 - imagem.height()) / 2, imagem);
    }
    fundo.save(QDir(pasta).filePath(nome));
}
