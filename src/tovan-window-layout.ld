/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Where the window's code that a start does not run goes: at the end of the code, away from
   the code it runs. The kernel maps a program's pages 64 KiB around each page it reads, so the
   dialogs' code, lying among the start's, would be read in and kept by every run. Only the
   files' own functions move (no section groups). A name here that no longer matches moves
   nothing and costs memory, nothing else. Added to ld's own script (INSERT). */
SECTIONS
{
  .text.cold :
  {
    /* The dialogs, made when the user opens them. */
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:AddressBook*.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:BirthdayList.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:CColor.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:Cdays.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:DefaultBrowser.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:EditBday2.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:FnpComboColor.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:HelpPage.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:SelectBD.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:StartupRegistration.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:UpDown.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:abouttovan.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:addbd.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:choosedate.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:help.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_gui.a:search.cpp.o(.text .text.*)
    /* The address books, the choosers, and what other commands and later requests run. */
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:AddressBook*.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:RefreshCommand.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:SecretStore.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:ColorChooser.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:FileChooser.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:Launcher.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_core.a:VCardReader.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_core.a:ICalendarWriter.cpp.o(.text .text.*)
  }
}
INSERT AFTER .fini;
