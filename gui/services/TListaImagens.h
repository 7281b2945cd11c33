#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <future>
#include <utility>

// The shared image list of the program: screens ask it for a picture by the index of
// the original list and a size. Indexes 0 to 107 are fixed (screens rely on them); the
// pictures are the program's own, built from the icons of the interface resource or
// drawn. A picture is made once per index and size.
class TListaImagens {
public:
    static constexpr int Quantidade = 108;

    TListaImagens();
    // Waits for the pictures still being drawn (PreparaEmSegundoPlano).
    ~TListaImagens();
    TListaImagens(const TListaImagens&) = delete;
    TListaImagens& operator=(const TListaImagens&) = delete;

    int Count() const { return Quantidade; }
    // The name of an item ("Busca_claro", "Item 22", ...); empty outside 0 to 107.
    static QString Nome(int indice);
    // The picture of an item at the size given; a null pixmap outside 0 to 107.
    QPixmap Bitmap(int indice, const QSize& tamanho) const;
    QPixmap Bitmap(int indice, int largura, int altura) const { return Bitmap(indice, QSize(largura, altura)); }
    // Starts drawing these pictures (index and size) on a thread of its own, while the
    // caller does other work; Bitmap() then finds them made, waiting for the thread when
    // it has not finished. The list belongs to the thread that made it.
    void PreparaEmSegundoPlano(const QList<std::pair<int, QSize>>& itens);

private:
    void RecebePreparadas() const;

    mutable QHash<quint64, QPixmap> m_cache;
    mutable std::future<QList<std::pair<quint64, QImage>>> m_preparo;
};

// The pictures of animals that the main window draws from at random (listaFundo).
class TListaFundo {
public:
    static constexpr int Quantidade = 3;
    ~TListaFundo();
    int Count() const { return Quantidade; }
    QPixmap Bitmap(int indice, const QSize& tamanho) const;
    // Starts drawing one picture on a thread of its own; Bitmap() with the same index and
    // size takes it (waiting for it when needed).
    void PreparaEmSegundoPlano(int indice, const QSize& tamanho);

private:
    int m_indicePreparado = -1;
    QSize m_tamanhoPreparado;
    mutable std::future<QImage> m_preparo;
};

// The image list every screen reads: the program context's (ContextoAtual().Imagens(), the
// main window's once its loading sequence published it).
TListaImagens& ListaImagensSistema();

// The program's style sheet, from the interface resource.
QString CarregaEstiloTelas();

// Registers the interface resource (icons, style sheet) of the core library; safe to
// call more than once.
void InicializaRecursosInterface();
