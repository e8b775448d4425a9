<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>tarnel::MainWC</name>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存为…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>另存为新项目…</source>
        <translation>Save As New Project…</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Revert</translation>
    </message>
    <message>
        <source>导出 xls…</source>
        <translation>Export xls…</translation>
    </message>
    <message>
        <source>合并其他 .trl…</source>
        <translation>Merge Other .trl…</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Tarnel - </source>
        <translation>Tarnel - </translation>
    </message>
    <message>
        <source>未命名.trl</source>
        <translation>Untitled.trl</translation>
    </message>
</context>
<context>
    <name>tarnel::DocumentUi</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tarnel - </source>
        <translation>Tarnel - </translation>
    </message>
    <message>
        <source>未命名.trl</source>
        <translation>Untitled.trl</translation>
    </message>
    <message>
        <source>（未保存）</source>
        <translation> (unsaved)</translation>
    </message>
    <message>
        <source>您当前的项目计划已经修改，您确定放弃保存吗？</source>
        <translation>Your project plan has been modified. Do you really want to discard the changes?</translation>
    </message>
    <message>
        <source>您当前的项目计划已经修改，您确定放弃保存、并打开新的文件吗？</source>
        <translation>Your project plan has been modified. Do you really want to discard the changes and open the new file?</translation>
    </message>
    <message>
        <source>您当前的项目计划已经修改，您确定放弃在合入前进行保存吗？</source>
        <translation>Your project plan has been modified. Do you really want to merge without saving first?</translation>
    </message>
    <message>
        <source>打开项目文件</source>
        <translation>Open Project File</translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>打开文件失败：</source>
        <translation>Opening the file failed: </translation>
    </message>
    <message>
        <source>已完成文件读入！</source>
        <translation>The file has been read.</translation>
    </message>
    <message>
        <source>保存当前项目到文件</source>
        <translation>Save Current Project to File</translation>
    </message>
    <message>
        <source>另存当前项目到文件</source>
        <translation>Save Current Project As</translation>
    </message>
    <message>
        <source>另存当前项目为新项目，并保存到文件</source>
        <translation>Save Current Project as a New Project</translation>
    </message>
    <message>
        <source>无法保存文件</source>
        <translation>Cannot save the file</translation>
    </message>
    <message>
        <source>保存文件错误：</source>
        <translation>Error saving the file: </translation>
    </message>
    <message>
        <source>请先打开文件</source>
        <translation>Please open a file first</translation>
    </message>
    <message>
        <source>合入项目文件</source>
        <translation>Merge Project File</translation>
    </message>
    <message>
        <source>注意：您正在合入“{0}”。合入.trl过程，只会合入新增行，以及任务名称、实际开始、实际结束的修改！</source>
        <translation>Note: you are merging “{0}”. Merging a .trl file only brings in added rows and changes of task names, actual starts and actual ends!</translation>
    </message>
    <message>
        <source>导出当前项目数据为Excel格式</source>
        <translation>Export Current Project Data as Excel</translation>
    </message>
    <message>
        <source>导出成功！</source>
        <translation>Export succeeded!</translation>
    </message>
</context>
<context>
    <name>tarnel::MainVC</name>
    <message>
        <source>项目开始日期</source>
        <translation>Project start</translation>
    </message>
    <message>
        <source>我的开始日期</source>
        <translation>My start</translation>
    </message>
    <message>
        <source>计划结束日期</source>
        <translation>Planned end</translation>
    </message>
</context>
<context>
    <name>tarnel::EmptyableDateEdit</name>
    <message>
        <source>年/月/日</source>
        <translation>yyyy/mm/dd</translation>
    </message>
    <message>
        <source>清除日期</source>
        <translation>Clear date</translation>
    </message>
</context>
<context>
    <name>tarnel::NSOutlineViewDraggable</name>
    <message>
        <source>任务表</source>
        <translation>Tasks</translation>
    </message>
</context>
<context>
    <name>tarnel::TaskTableModel</name>
    <message>
        <source>序号</source>
        <translation>No</translation>
    </message>
    <message>
        <source>任务</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>计划天数</source>
        <translation>Planned days</translation>
    </message>
    <message>
        <source>资源</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>前置任务序号</source>
        <translation>Predecessors</translation>
    </message>
    <message>
        <source>计划开始日期</source>
        <translation>Planned start date</translation>
    </message>
    <message>
        <source>计划开始时间</source>
        <translation>Planned start time</translation>
    </message>
    <message>
        <source>实际开始日期</source>
        <translation>Actual start date</translation>
    </message>
    <message>
        <source>实际开始时间</source>
        <translation>Actual start time</translation>
    </message>
    <message>
        <source>实际结束日期</source>
        <translation>Actual end date</translation>
    </message>
    <message>
        <source>实际结束时间</source>
        <translation>Actual end time</translation>
    </message>
    <message>
        <source>延期天数</source>
        <translation>Delay days</translation>
    </message>
    <message>
        <source>预估开始日期</source>
        <translation>Forecast start date</translation>
    </message>
    <message>
        <source>预估开始时间</source>
        <translation>Forecast start time</translation>
    </message>
    <message>
        <source>预估结束日期</source>
        <translation>Forecast end date</translation>
    </message>
    <message>
        <source>预估结束时间</source>
        <translation>Forecast end time</translation>
    </message>
    <message>
        <source>预估天数</source>
        <translation>Forecast days</translation>
    </message>
    <message>
        <source>Old Value: </source>
        <translation>Old Value: </translation>
    </message>
    <message>
        <source>New Row Merged in</source>
        <translation>New Row Merged in</translation>
    </message>
</context>
</TS>
