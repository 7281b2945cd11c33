#pragma once

#include <QString>

#include <functional>
#include <future>
#include <utility>
#include <vector>

// The databases of the data folder that PreparaPastaDados left being made on threads of
// their own, under their work names (ArquivoSubstituto), while the loading sequence goes
// on with the general database. Conclui() waits for them and puts them in place together,
// the folder made durable once; when one failed, none is put in place, their work files
// are removed and the failure passes on. Released without Conclui() (a failure on the
// way), it waits for them and concludes in the same way, a failure kept quiet: what was
// not put in place is made at the next start.
class TCriacaoBancosEmCurso {
public:
    // Each job gives true when its file is a copy of a carried database; `aoColocar` is
    // told the place of each such file once it is there.
    using TTrabalho = std::pair<QString, std::future<bool>>; // the file's final place, its job
    TCriacaoBancosEmCurso() = default;
    TCriacaoBancosEmCurso(std::vector<TTrabalho> trabalhos, QString pasta, bool pastaPorSincronizar,
                          std::function<void(const QString&)> aoColocar);
    TCriacaoBancosEmCurso(TCriacaoBancosEmCurso&& outra) noexcept;
    TCriacaoBancosEmCurso& operator=(TCriacaoBancosEmCurso&& outra) noexcept;
    TCriacaoBancosEmCurso(const TCriacaoBancosEmCurso&) = delete;
    TCriacaoBancosEmCurso& operator=(const TCriacaoBancosEmCurso&) = delete;
    ~TCriacaoBancosEmCurso();

    void Conclui();

private:
    std::vector<TTrabalho> m_trabalhos;
    QString m_pasta;
    bool m_pastaPorSincronizar = false; // a file was put in place already, the folder not made durable
    std::function<void(const QString&)> m_aoColocar;
};
