#pragma once

class TfrmCadastroLoteComSemIATF;

// The batch editor, as the listing and the phase list open it: a screen of the batches,
// made by the screen factory (gui/services/RegistroTelas.h) on the program context and
// prepared (AbreFormulario). The caller runs it (AbrePopup) and frees it. Throws
// ExcecaoSistema when the editor is not registered.
TfrmCadastroLoteComSemIATF* AbreEditorLote();
