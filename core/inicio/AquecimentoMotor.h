#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Opens the general database of the data folder on a thread of its own while the
// program builds its window, so that the start of the database engine (its libraries,
// its lock tables) and the first opening of that file are done by the time the loading
// sequence opens it; the sequence's own opening then finds them ready. Nothing is read
// or written: the connection only stays open. A file that is missing or cannot be opened
// is left to the loading sequence, which reports it; a server installation is left alone.
class TAquecimentoMotor {
public:
    explicit TAquecimentoMotor(const QString& pastaDados);
    // Closes the connection (Libera) and waits for the thread.
    ~TAquecimentoMotor();
    TAquecimentoMotor(const TAquecimentoMotor&) = delete;
    TAquecimentoMotor& operator=(const TAquecimentoMotor&) = delete;

    // The loading sequence has opened its own connections: the thread closes its one and
    // ends, without the caller waiting for it.
    void Libera();

private:
    friend void AguardaAquecimentoMotor();
    void AguardaAbertura();

    std::mutex m_trava;
    std::condition_variable m_mudou;
    bool m_abriu = false; // the opening is over, whether it worked or not
    bool m_libera = false;
    std::thread m_thread;
};

// Waits until the opening of the living TAquecimentoMotor (if any) is over. The loading
// sequence calls it before it opens the general database: a second opening of a file
// that the engine is still opening waits far longer than the first one takes.
void AguardaAquecimentoMotor();
