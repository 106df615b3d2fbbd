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
    /* The choosers, the refresh command and the address books' reading. The launcher, the
       secret store and the address books' refresh stay with the start's code: some of theirs
       runs at every start (main makes the first two) and would bring pages of this part in. */
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:RefreshCommand.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:ColorChooser.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_platform.a:FileChooser.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_core.a:VCardReader.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_core.a:ICalendarWriter.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_core.a:AddressBookCache.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_core.a:MergeBirthdays.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *libtovan_address_rules.a:AddressBookRules.cpp.o(.text .text.*)
    /* The dialogs' forms, built by inline code of their own: a section group a function. */
    *(.text._ZN*Ui_*7setupUiE* .text._ZN*Ui_*13retranslateUiE*)
  }
}
INSERT AFTER .fini;
