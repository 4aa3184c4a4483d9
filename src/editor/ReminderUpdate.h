#pragma once

class EKReminder;
class NvlReminder;

// Copies the working copy into a store reminder, in memory only (the caller saves): the trimmed title unless it is
// blank or the one the reminder holds, the notes, the due date only when it changed (no due date also takes every
// alarm and the recurrence), the recurrence only when it changed (a custom one is left alone), the priority and the
// list. Tags, flag and urgency are written apart, after the save.
void updateReminder(EKReminder &reminder, const NvlReminder &copy);
