#pragma once

// Registers the screens that the program creates by class name and those that the main
// window's menu opens. A screen that is not registered here cannot be opened; its menu
// picture stays disabled.
void RegistraTelasDoPrograma();
